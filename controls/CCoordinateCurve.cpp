#include "CCoordinateCurve.h"

#include "CCoordinateCalculator.h"

#include <QPainter>

#include <array>

namespace {
constexpr double GridTopDb = 18.0;
constexpr double GridBottomDb = -18.0;
constexpr double GridLeftHz = 0.0;
constexpr double GridRightHz = 20200.0;
constexpr std::array<double, 7> LevelLines = {{-18, -12, -6, 0, 6, 12, 18}};
}

void CCoordinateCurve::paint(QPainter* painter)
{
    if (!calculator)
        return;
    const CCoordinateCalculator& c = *calculator;
    QColor grid = lineColor();
    grid.setAlphaF(0.35f);
    painter->setPen(QPen(grid, 0));

    // 10, 20, ... 90 Hz, then each decade likewise, up to 30 kHz.
    for (double decade = 10; decade <= 1000; decade *= 10) {
        for (int k = 1; k <= 9; ++k) {
            const int x = c.freqToX(decade * k);
            painter->drawLine(x, c.dbToY(GridBottomDb), x, c.dbToY(GridTopDb));
        }
    }
    for (double hz : {10000.0, 20000.0, 30000.0}) {
        const int x = c.freqToX(hz);
        painter->drawLine(x, c.dbToY(GridBottomDb), x, c.dbToY(GridTopDb));
    }

    const int left = c.freqToX(GridLeftHz);
    const int right = c.freqToX(GridRightHz);
    for (double db : LevelLines)
        painter->drawLine(left, c.dbToY(db), right, c.dbToY(db));

    QColor mark(250, 20, 0);
    mark.setAlphaF(0.3f);
    painter->setPen(QPen(mark, 0));
    for (double db : {m_upperMarkDb, m_lowerMarkDb})
        painter->drawLine(left, c.dbToY(db), right, c.dbToY(db));
}
