/*
 * Lets the user drag the curve's points and paints the result. A press stores the hit point in
 * selectedPoint, moves pass the pointer through MikeCurveRules and record lastMovedPoint and
 * changedCountdown, and the release clears only the selection, so the page can still pick up the
 * last change. Painting fills a reused canvas and copies it to the widget.
 */
#include "MikeMultComp.h"

#include "CurvePlotPainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QLinearGradient areaGradient()
{
    constexpr int s = MikeCurveRules::PlotSize;
    QLinearGradient gradient(s, s, 0, 0);
    QColor green(Qt::green);
    green.setAlphaF(0.4f);
    QColor yellow(Qt::yellow);
    yellow.setAlphaF(0.6f);
    QColor red(Qt::red);
    red.setAlphaF(0.3f);
    gradient.setColorAt(0.2, green);
    gradient.setColorAt(0.5, yellow);
    gradient.setColorAt(0.6, red);
    return gradient;
}

} // namespace

MikeMultComp::MikeMultComp(QWidget* parent)
    : QWidget(parent)
{
}

void MikeMultComp::resetPoints()
{
    points = MikeCurveRules::initialPoints();
    update();
}

void MikeMultComp::mousePressEvent(QMouseEvent* event)
{
    // A press beside all handles stores 255, which makes the moves that follow do nothing.
    if (event->button() == Qt::LeftButton)
        selectedPoint = std::uint8_t(MikeCurveRules::hitPoint(points, event->position().toPoint()));
    update();
}

void MikeMultComp::mouseReleaseEvent(QMouseEvent*)
{
    selectedPoint = MikeCurveRules::NoPoint;
    update();
}

void MikeMultComp::mouseMoveEvent(QMouseEvent* event)
{
    // 255 means no point; the bound also keeps the index within lastMovedPoint's signed byte.
    if (selectedPoint > 127)
        return;
    const QPoint pointer = MikeCurveRules::dragPointer(event->position().toPoint());
    if (MikeCurveRules::movePoint(points, selectedPoint, pointer)) {
        update();
        lastMovedPoint = std::int8_t(selectedPoint);
    }
    // Every step restarts the page's send countdown, moved or not.
    changedCountdown = 10;
}

void MikeMultComp::paintEvent(QPaintEvent*)
{
    constexpr int s = MikeCurveRules::PlotSize;
    if (canvas.isNull())
        canvas = QImage(s, s, QImage::Format_ARGB32_Premultiplied);
    {
        // The enclosing block ends this painter before the canvas is drawn to the widget.
        QPainter painter(&canvas);
        CurvePlotPainting::drawPlot(painter, s, size(), {30, 60, 90, 120, 150, 180, 192},
            {12, 42, 72, 102, 132, 162, 192});
        painter.setRenderHint(QPainter::Antialiasing);

        // The area under the curve, fanned from the bottom-right corner.
        const QBrush fill(areaGradient());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        QPoint previous(0, s);
        for (const QPoint& point : points) {
            const QPoint triangle[3] = {previous, point, QPoint(s, s)};
            painter.drawPolygon(triangle, 3);
            previous = point;
        }
        // Drawn in index order, so where squares overlap the top one is the one hitPoint() picks.
        for (int i = 0; i < int(points.size()); ++i)
            CurvePlotPainting::drawHandle(painter, points[i], s, i == selectedPoint, fill);
    }
    QPainter(this).drawImage(0, 0, canvas);
}
