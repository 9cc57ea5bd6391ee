#pragma once

#include <QPoint>
#include <QRect>

// A compressor plot's 8 x 8 handle square: centred on its point, moved in
// from an edge the point stands on so that it is drawn whole, and taken by
// a press where it is drawn.
class HandleBox
{
public:
    // The square's outline on a plot of plotSize x plotSize pixels.
    static QRect drawn(QPoint at, int plotSize);
    // The 10 x 10 box a press takes the handle in, around the drawn square.
    static QRect hit(QPoint at, int plotSize);
};
