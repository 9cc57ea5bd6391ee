#include "CCoordinateCurve.h"

#include "CCoordinateCalculator.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double GridTopDb = 18.0;
constexpr double GridBottomDb = -18.0;
constexpr double GridLeftHz = 0.0;
constexpr double GridRightHz = 20200.0;
constexpr std::array<double, 7> LevelLines = {{-18, -12, -6, 0, 6, 12, 18}};
// Room around the lines in the picture, for the end pixels of a line.
constexpr int Margin = 2;
}

QColor CCoordinateCurve::gridColor() const
{
    QColor grid = lineColor();
    grid.setAlphaF(0.35f);
    return grid;
}

// 10, 20, ... 90 Hz, then each decade likewise, up to 30 kHz.
QVector<int> CCoordinateCurve::frequencyColumns() const
{
    const CCoordinateCalculator& c = *calculator;
    QVector<int> columns;
    for (double decade = 10; decade <= 1000; decade *= 10) {
        for (int k = 1; k <= 9; ++k)
            columns.append(c.freqToX(decade * k));
    }
    for (double hz : {10000.0, 20000.0, 30000.0})
        columns.append(c.freqToX(hz));
    return columns;
}

void CCoordinateCurve::drawFrequencyLines(QPainter* painter, const QVector<int>& columns) const
{
    const CCoordinateCalculator& c = *calculator;
    painter->setPen(QPen(gridColor(), 0));
    for (int x : columns)
        painter->drawLine(x, c.dbToY(GridBottomDb), x, c.dbToY(GridTopDb));
}

void CCoordinateCurve::drawLevelLines(QPainter* painter) const
{
    const CCoordinateCalculator& c = *calculator;
    painter->setPen(QPen(gridColor(), 0));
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

void CCoordinateCurve::paintDirect(QPainter* painter) const
{
    if (!calculator)
        return;
    drawFrequencyLines(painter, frequencyColumns());
    drawLevelLines(painter);
}

// A blend onto the empty picture keeps the line's own colour, and copying it
// blends that colour onto what lies below exactly as the line would. Two lines
// on one column would blend twice, which a copy cannot repeat; a scaled or
// translucent painter would change the line's pixels.
bool CCoordinateCurve::canCopy(const QPainter* painter, const QVector<int>& columns)
{
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;
    if (painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QVector<int> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

void CCoordinateCurve::paint(QPainter* painter)
{
    if (!calculator)
        return;
    const CCoordinateCalculator& c = *calculator;
    Key key;
    key.columns = frequencyColumns();
    if (!canCopy(painter, key.columns)) {
        paintDirect(painter);
        return;
    }
    key.top = std::min(c.dbToY(GridTopDb), c.dbToY(GridBottomDb));
    key.bottom = std::max(c.dbToY(GridTopDb), c.dbToY(GridBottomDb));
    key.color = gridColor();
    key.hints = int(painter->renderHints());
    if (m_frequencyLines.isNull() || !(key == m_key)) {
        const auto [left, right] = std::minmax_element(key.columns.cbegin(), key.columns.cend());
        const QRect box = QRect(QPoint(*left, key.top), QPoint(*right, key.bottom)).adjusted(-Margin, -Margin, Margin, Margin);
        m_frequencyLines = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        m_frequencyLines.fill(Qt::transparent);
        QPainter picture(&m_frequencyLines);
        picture.setRenderHints(painter->renderHints());
        picture.translate(-box.topLeft());
        drawFrequencyLines(&picture, key.columns);
        m_origin = box.topLeft();
        m_key = key;
    }
    painter->drawImage(m_origin, m_frequencyLines);
    drawLevelLines(painter);
}
