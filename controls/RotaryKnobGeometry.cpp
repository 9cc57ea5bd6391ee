#include "RotaryKnobGeometry.h"

#include <algorithm>
#include <cstdlib>

RotaryKnobGeometry::Step RotaryKnobGeometry::dragStep(int value, int maximum, QPoint last, QPoint pos)
{
    if (pos == last)
        return {value, last};
    const int dx = pos.x() - last.x();
    const int dy = pos.y() - last.y();
    int delta = std::abs(dy) > std::abs(dx) ? dy : -dx;
    // Short ranges turn at half speed so that a single step is easy to hit.
    if (maximum < 20)
        delta /= 2;
    // The floor is 0 rather than the minimum; the slider applies its own range.
    const int result = std::max(0, std::min(value - delta, maximum));
    return {result, pos};
}

double RotaryKnobGeometry::sweepAngle(int value, int minimum, int maximum, int sweepKind)
{
    if (maximum == minimum)
        return 0.0;
    const double ratio = double(value - minimum) / double(maximum - minimum);
    if (sweepKind < 5)
        return ratio * 270.0;
    // 4.5 degrees per unit of the maximum, so knobs of different ranges turn alike.
    const int span = (maximum * 270) / 60;
    return ratio * span;
}

QRect RotaryKnobGeometry::arcRect(QSize widget)
{
    return QRect(QPoint(0, 0), widget).adjusted(5, 4, -4, -4);
}

int RotaryKnobGeometry::valueArcStart16(double angle)
{
    return 16 * int(225.0 - angle);
}

int RotaryKnobGeometry::valueArcSpan16(double angle)
{
    return 16 * int(angle);
}

QColor RotaryKnobGeometry::valueArcColour(bool enabled)
{
    return enabled ? QColor(100, 100, 100, 250) : QColor(127, 127, 127, 127);
}
