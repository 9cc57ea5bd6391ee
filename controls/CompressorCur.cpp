/*
 * Draws a compressor curve with a threshold and a ratio handle and lets the mouse drag them. The
 * settings (threshold, ratioIndex) are what counts; handle coordinates are derived from them again
 * before each hit test and each paint. A press picks a handle, moves turn the pointer's height
 * into that handle's setting, and a release lets go.
 */
#include "CompressorCur.h"

#include "CompressorCurveGeometry.h"
#include "CurvePlotPainting.h"

#include <QMouseEvent>
#include <QPainter>

using Geometry = CompressorCurveGeometry;

CompressorCur::CompressorCur(QWidget* parent)
    : QWidget(parent)
{
}

void CompressorCur::updateHandles()
{
    const Geometry::Handles h = Geometry::handles(threshold, ratioIndex, ratioHandleEnabled != 0);
    thresholdX = h.threshold.x();
    thresholdY = h.threshold.y();
    ratioX = h.ratio.x();
    ratioY = h.ratio.y();
}

void CompressorCur::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The settings may have changed since the last paint, so the hit test needs fresh
        // positions.
        updateHandles();
        const Geometry::Handles h{QPoint(thresholdX, thresholdY), QPoint(ratioX, ratioY)};
        dragHandle = std::uint8_t(
            Geometry::hitHandle(h, ratioHandleEnabled != 0, event->position().toPoint(), dragHandle));
    }
    update();
}

void CompressorCur::mouseReleaseEvent(QMouseEvent*)
{
    dragHandle = Geometry::NoHandle;
    update();
}

void CompressorCur::mouseMoveEvent(QMouseEvent* event)
{
    // Values above 127 mean nothing is held; leaving here also keeps the signed cast of
    // lastMovedHandle below from turning negative.
    if (dragHandle > 127)
        return;
    const int y = Geometry::dragHeight(event->position().toPoint());
    if (dragHandle == Geometry::ThresholdHandle) {
        threshold = Geometry::thresholdForHeight(y, lowerLimit, upperLimit);
    } else if (dragHandle == Geometry::RatioHandle && ratioHandleEnabled) {
        // The ratio is read from the height relative to the threshold point, so that point is
        // worked out first.
        const QPoint t = Geometry::thresholdPoint(threshold);
        thresholdX = t.x();
        thresholdY = t.y();
        ratioIndex = std::uint8_t(Geometry::ratioIndexForHeight(y, t));
    } else {
        // A held ratio handle that has been disabled changes nothing and does not count as moved.
        return;
    }
    update();
    lastMovedHandle = std::int8_t(dragHandle);
}

void CompressorCur::paintEvent(QPaintEvent*)
{
    constexpr int s = Geometry::PlotSize;
    // Allocated on the first paint and kept; its content is redrawn on every paint.
    if (canvas.isNull())
        canvas = QImage(s, s, QImage::Format_ARGB32_Premultiplied);
    {
        // The block ends this painter before the canvas is drawn onto the widget.
        QPainter painter(&canvas);
        CurvePlotPainting::drawPlot(painter, s, size(), {25, 50, 75, 100, 125, 150},
            {25, 50, 75, 100, 125, 150});
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::green, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Must come before the lines below, which use the coordinates it refreshes; a threshold
        // drag changes only the setting.
        updateHandles();
        const QPoint t(thresholdX, thresholdY);
        painter.drawLine(QPoint(0, s), t);        // one to one below the threshold
        painter.drawLine(t, QPoint(s, ratioY));   // compressed (flat when the ratio is off)

        const QBrush fill(Qt::lightGray, Qt::SolidPattern);
        CurvePlotPainting::drawHandle(painter, t, s, dragHandle == Geometry::ThresholdHandle, fill);
        if (ratioHandleEnabled)
            CurvePlotPainting::drawHandle(painter, QPoint(ratioX, ratioY), s,
                dragHandle == Geometry::RatioHandle, fill);
    }
    QPainter(this).drawImage(0, 0, canvas);
}
