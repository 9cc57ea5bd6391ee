#include "HandleBox.h"

#include <algorithm>

namespace {
constexpr int Side = 8;
// Drawn antialiased, the outline's edges at start and start + Side touch
// the pixels start - 1 to start + Side: all of them on the plot.
int keptInside(int start, int plotSize)
{
    return std::clamp(start, 1, plotSize - 1 - Side);
}
} // namespace

QRect HandleBox::drawn(QPoint at, int plotSize)
{
    return QRect(keptInside(at.x() - Side / 2, plotSize), keptInside(at.y() - Side / 2, plotSize), Side, Side);
}

QRect HandleBox::hit(QPoint at, int plotSize)
{
    const QRect square = drawn(at, plotSize);
    return QRect(square.left() - 1, square.top() - 1, Side + 2, Side + 2);
}
