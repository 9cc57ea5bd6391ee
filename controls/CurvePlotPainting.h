#pragma once

#include <QLinearGradient>
#include <QPainter>

#include <initializer_list>

// What the two compressor editors paint alike: the black plot with its
// grey grid, and the handle squares.
class CurvePlotPainting
{
public:
    // Clears the image, fills the widget's area black and draws the border,
    // the grid lines at the given positions and the inner edge at size - 1.
    static void drawPlot(QPainter& painter, int size, QSize widget, std::initializer_list<int> columns,
        std::initializer_list<int> rows);
    // The handle's square where HandleBox puts it on a plot of that size.
    static void drawHandle(QPainter& painter, QPoint at, int size, bool selected, const QBrush& fill);
};
