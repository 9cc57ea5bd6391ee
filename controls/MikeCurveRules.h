#pragma once

#include <QPoint>

#include <array>

// The six-point microphone compressor curve on its 192 x 192 plot: a point
// (x, y) is input x and output 192 - y. The rules keep the curve rising and
// its output at most 24 units above the input.
class MikeCurveRules
{
public:
    using Points = std::array<QPoint, 6>;
    static constexpr int PlotSize = 192;
    static constexpr int NoPoint = 255;

    static Points initialPoints();
    // Index of the point whose drawn square's 10 x 10 box holds pos (a
    // later point wins where boxes overlap), or NoPoint.
    static int hitPoint(const Points& points, QPoint pos);
    // The pointer as a drag step sees it: never above the 24-unit line.
    static QPoint dragPointer(QPoint pos);
    // Moves point n toward pos within its neighbours' bounds; false (and
    // nothing moved) when n is not a point.
    static bool movePoint(Points& points, int n, QPoint pos);
};
