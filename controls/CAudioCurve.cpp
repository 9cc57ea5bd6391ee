#include "CAudioCurve.h"

#include "CCoordinateCalculator.h"
#include "ChangedArea.h"
#include "FrequencyTable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// Level of the fill's lower edge, below the plot.
constexpr double FillFloorDb = -50.0;
// The fill runs this many pixels past the first and last step.
constexpr int FillOverhang = 10;
constexpr double FilledOpacity = 0.15;

// Decoded once for every curve and every redraw, already in the format it
// is drawn onto so that drawing it is a plain copy.
const QImage& background()
{
    static const QImage back = QImage(QStringLiteral(":/vexa/VEXA/PEQBACK.png"))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return back;
}
}

void CAudioCurve::paint(QPainter* painter)
{
    if (!calculator || !m_visible)
        return;
    const QImage& picture = image();
    if (!picture.isNull())
        painter->drawImage(0, 0, picture);
}

const QImage& CAudioCurve::image() const
{
    if (m_stale)
        draw();
    return m_image;
}

void CAudioCurve::setRangeX(double min, double max)
{
    if (min < max) {
        m_minX = min;
        m_maxX = max;
    }
}

void CAudioCurve::setRangeY(double min, double max)
{
    if (min < max) {
        m_minY = min;
        m_maxY = max;
    }
}

void CAudioCurve::render()
{
    m_stale = true;
    m_next.reset();
    if (m_filled && calculator)
        m_fillOpacity = FilledOpacity;
}

bool CAudioCurve::Drawing::looksLike(const Drawing& o) const
{
    return hasCurve == o.hasCurve && line == o.line && lineWidth == o.lineWidth && lineOpacity == o.lineOpacity
        && filled == o.filled && fill == o.fill && fillOpacity == o.fillOpacity && points.size() == o.points.size();
}

QRegion CAudioCurve::changeBetween(const Drawing& before, const Drawing& after)
{
    if (!before.looksLike(after))
        return pictureRect();
    if (!after.hasCurve)
        return {};
    const QPolygon& a = before.points;
    const QPolygon& b = after.points;
    // The fill closes from the last point back to the first.
    if (after.filled && (a.first() != b.first() || a.last() != b.last()))
        return pictureRect();
    // The pen, scaled with the picture, reaches a little past its width;
    // the edges' smoothing one pixel more.
    return ChangedArea::betweenPolylines(a, b, after.lineWidth + 2) & pictureRect();
}

CAudioCurve::Drawing CAudioCurve::capture() const
{
    Drawing d;
    d.hasCurve = calculator != nullptr;
    if (!d.hasCurve)
        return d;
    d.line = m_lineColor;
    d.line.setAlphaF(float(m_lineOpacity));
    d.lineWidth = m_lineWidth;
    d.lineOpacity = m_lineOpacity;
    d.filled = m_filled;
    d.fill = m_fillColor;
    d.fillOpacity = m_fillOpacity;

    const CCoordinateCalculator& c = *calculator;
    auto y = [&](int step) { return c.dbToY(c.responseAt(c.frequencyAt(step))); };
    const int last = FrequencyTable::LastStep;
    QPolygon& points = d.points;
    points.reserve(last + 5);
    if (m_filled) {
        points << QPoint(c.indexToX(0) - FillOverhang, c.dbToY(FillFloorDb));
        points << QPoint(c.indexToX(0) - FillOverhang, y(0));
    }
    for (int p = 0; p <= last; ++p)
        points << QPoint(c.indexToX(p), y(p));
    if (m_filled) {
        points << QPoint(c.indexToX(last) + FillOverhang, y(last));
        points << QPoint(c.indexToX(last) + FillOverhang, c.dbToY(FillFloorDb));
    }
    return d;
}

const CAudioCurve::Drawing& CAudioCurve::upcoming() const
{
    if (!m_stale)
        return m_drawn;
    if (!m_next)
        m_next = capture();
    return *m_next;
}

QRegion CAudioCurve::takeChange(const QRect& everything)
{
    Shown now;
    now.painted = calculator && m_visible;
    if (now.painted)
        now.drawing = upcoming();
    QRegion change;
    if (now.painted != m_reported.painted)
        change = pictureRect();
    else if (now.painted)
        change = changeBetween(m_reported.drawing, now.drawing);
    m_reported = std::move(now);
    return change & everything;
}

void CAudioCurve::draw() const
{
    const Drawing next = upcoming();
    const QRegion area = m_image.isNull() ? QRegion(pictureRect()) : changeBetween(m_drawn, next);
    m_stale = false;
    m_next.reset();
    m_drawn = next;
    if (area.isEmpty())
        return;
    QPainter painter;
    if (area == QRegion(pictureRect())) {
        if (m_image.isNull())
            m_image = QImage(ImageWidth, ImageHeight, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(QColor(20, 20, 20, 0));
        painter.begin(&m_image);
    } else {
        // Everything below is drawn as on a cleared picture, inside the area.
        painter.begin(&m_image);
        painter.setClipRegion(area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area.boundingRect(), QColor(20, 20, 20, 0));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (!background().isNull())
        painter.drawImage(0, 0, background());
    if (!next.hasCurve)
        return;

    // The window shrinks the pen with the picture while every point below is
    // scaled back so it lands on the calculator's own pixel.
    painter.setWindow(0, 0, 900, 143);
    const double sx = double(900.0f / 920.0f);
    const double sy = double(143.0f / 200.0f);
    auto at = [&](QPoint p) { return QPointF(p.x() * sx, p.y() * sy); };

    painter.setPen(QPen(next.line, next.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An open curve's first line ends on its own first point, as it always has.
    QPainterPath path;
    path.moveTo(at(next.points.first()));
    for (int i = next.filled ? 1 : 0; i < next.points.size(); ++i)
        path.lineTo(at(next.points[i]));
    if (next.filled) {
        QColor fill = next.fill;
        fill.setAlphaF(float(next.fillOpacity));
        QLinearGradient gradient(0, 0, 300, 300);
        gradient.setColorAt(0, fill);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawPath(path);
}
