#include "CAudioCurve.h"

#include "CCoordinateCalculator.h"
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
    if (m_filled && calculator)
        m_fillOpacity = FilledOpacity;
}

void CAudioCurve::draw() const
{
    m_stale = false;
    if (m_image.isNull())
        m_image = QImage(ImageWidth, ImageHeight, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(QColor(20, 20, 20, 0));
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!background().isNull())
        painter.drawImage(0, 0, background());
    if (!calculator)
        return;

    // The window shrinks the pen with the picture while every point below is
    // scaled back so it lands on the calculator's own pixel.
    painter.setWindow(0, 0, 900, 143);
    const double sx = double(900.0f / 920.0f);
    const double sy = double(143.0f / 200.0f);
    auto at = [&](double x, double y) { return QPointF(x * sx, y * sy); };

    QColor line = m_lineColor;
    line.setAlphaF(float(m_lineOpacity));
    painter.setPen(QPen(line, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    const CCoordinateCalculator& c = *calculator;
    auto y = [&](int step) { return c.dbToY(c.responseAt(c.frequencyAt(step))); };
    const int last = FrequencyTable::LastStep;
    QPainterPath path;
    if (m_filled) {
        path.moveTo(at(c.indexToX(0) - FillOverhang, c.dbToY(FillFloorDb)));
        path.lineTo(at(c.indexToX(0) - FillOverhang, y(0)));
    } else {
        path.moveTo(at(c.indexToX(0), y(0)));
    }
    for (int p = 0; p <= last; ++p)
        path.lineTo(at(c.indexToX(p), y(p)));
    if (m_filled) {
        path.lineTo(at(c.indexToX(last) + FillOverhang, y(last)));
        path.lineTo(at(c.indexToX(last) + FillOverhang, c.dbToY(FillFloorDb)));
        QColor fill = m_fillColor;
        fill.setAlphaF(float(m_fillOpacity));
        QLinearGradient gradient(0, 0, 300, 300);
        gradient.setColorAt(0, fill);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawPath(path);
}
