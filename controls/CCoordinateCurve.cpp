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

// The level lines and then the two mark lines, in drawing order.
QVector<CCoordinateCurve::Line> CCoordinateCurve::levelLines() const
{
    const CCoordinateCalculator& c = *calculator;
    QVector<Line> lines;
    for (double db : LevelLines)
        lines.append({c.dbToY(db), gridColor()});
    QColor mark(250, 20, 0);
    mark.setAlphaF(0.3f);
    for (double db : {m_upperMarkDb, m_lowerMarkDb})
        lines.append({c.dbToY(db), mark});
    return lines;
}

void CCoordinateCurve::drawFrequencyLines(QPainter* painter, const QVector<int>& columns) const
{
    const CCoordinateCalculator& c = *calculator;
    painter->setPen(QPen(gridColor(), 0));
    for (int x : columns)
        painter->drawLine(x, c.dbToY(GridBottomDb), x, c.dbToY(GridTopDb));
}

void CCoordinateCurve::paintDirect(QPainter* painter) const
{
    if (!calculator)
        return;
    drawFrequencyLines(painter, frequencyColumns());
    const CCoordinateCalculator& c = *calculator;
    const int left = c.freqToX(GridLeftHz);
    const int right = c.freqToX(GridRightHz);
    for (const Line& line : levelLines()) {
        painter->setPen(QPen(line.color, 0));
        painter->drawLine(left, line.y, right, line.y);
    }
}

CCoordinateCurve::Shape CCoordinateCurve::shape() const
{
    Shape s;
    s.painted = calculator != nullptr;
    if (!s.painted)
        return s;
    const CCoordinateCalculator& c = *calculator;
    s.columns = frequencyColumns();
    s.levels = levelLines();
    s.left = c.freqToX(GridLeftHz);
    s.right = c.freqToX(GridRightHz);
    s.top = c.dbToY(GridTopDb);
    s.bottom = c.dbToY(GridBottomDb);
    return s;
}

QRegion CCoordinateCurve::takeChange(const QRect& everything)
{
    Shape now = shape();
    const bool same = now == m_reported;
    m_reported = std::move(now);
    return same ? QRegion() : QRegion(everything);
}

bool CCoordinateCurve::isPlain(const QPainter* painter)
{
    const QTransform t = painter->deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy())
        && painter->opacity() == 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && !painter->testRenderHint(QPainter::Antialiasing);
}

// A line blended onto the empty picture keeps its own colour, and copying
// the picture blends that colour onto what lies below as the line would.
void CCoordinateCurve::updatePicture(const QVector<int>& columns)
{
    const CCoordinateCalculator& c = *calculator;
    Key key;
    key.columns = columns;
    key.top = std::min(c.dbToY(GridTopDb), c.dbToY(GridBottomDb));
    key.bottom = std::max(c.dbToY(GridTopDb), c.dbToY(GridBottomDb));
    key.color = gridColor();
    if (!m_picture.isNull() && key == m_key)
        return;
    const auto [left, right] = std::minmax_element(columns.cbegin(), columns.cend());
    const QRect box = QRect(QPoint(*left, key.top), QPoint(*right, key.bottom)).adjusted(-Margin, -Margin, Margin, Margin);
    m_picture = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    QPainter picture(&m_picture);
    picture.translate(-box.topLeft());
    drawFrequencyLines(&picture, columns);
    m_origin = box.topLeft();
    m_key = key;
}

void CCoordinateCurve::paint(QPainter* painter)
{
    m_fromPicture = false;
    if (!calculator)
        return;
    if (!isPlain(painter)) {
        paintDirect(painter);
        return;
    }
    // A column drawn twice blends twice: the picture holds its first line,
    // the second is drawn over the copy.
    QVector<int> columns;
    QVector<int> repeats;
    for (int x : frequencyColumns())
        (columns.contains(x) ? repeats : columns).append(x);
    updatePicture(columns);
    painter->drawImage(m_origin, m_picture);
    drawFrequencyLines(painter, repeats);
    m_fromPicture = true;

    // A one-pixel row fills the pixels of the level line, without the
    // per-pixel blending of a line.
    const CCoordinateCalculator& c = *calculator;
    const int left = c.freqToX(GridLeftHz);
    const int right = c.freqToX(GridRightHz);
    for (const Line& line : levelLines())
        painter->fillRect(QRect(QPoint(std::min(left, right), line.y), QPoint(std::max(left, right), line.y)), line.color);
}
