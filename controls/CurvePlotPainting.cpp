/*
 * Paints the background and handles of the compressor editors; drawPlot() has to come first
 * because it wipes whatever the canvas held.
 */
#include "CurvePlotPainting.h"

#include "HandleBox.h"

void CurvePlotPainting::drawPlot(QPainter& painter, int size, QSize widget,
    std::initializer_list<int> columns, std::initializer_list<int> rows)
{
    // Source mode makes the transparent fill replace the old pixels; blended with SourceOver it
    // would leave the previous picture in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), QSize(size, size)), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    painter.fillRect(QRect(QPoint(0, 0), widget), QBrush(Qt::black, Qt::SolidPattern));

    painter.setPen(QPen(QColor(150, 150, 150, 150), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(0, 0, 0, size);
    painter.drawLine(0, size, size, size);
    painter.drawLine(size, size, size, 0);
    painter.drawLine(size, 0, 0, 0);
    for (int x : columns)
        painter.drawLine(x, 0, x, size);
    for (int y : rows)
        painter.drawLine(0, y, size, y);
    // On a canvas size pixels wide the lines at size fall just outside, so these make the right
    // and bottom edges visible.
    painter.drawLine(size - 1, 0, size - 1, size - 1);
    painter.drawLine(0, size - 1, size - 1, size - 1);
}

void CurvePlotPainting::drawHandle(QPainter& painter, QPoint at, int size, bool selected, const QBrush& fill)
{
    painter.setPen(QPen(selected ? Qt::green : Qt::red, 1));
    painter.setBrush(fill);
    painter.drawRect(HandleBox::drawn(at, size));
}
