#pragma once

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

// What the sub and centre pages share: the mapping between a stored step
// and the number a control shows, and the lock covers.
namespace PageValueSteps {

// A value stored as a step that a control shows as step * unit - offset.
struct StepScale
{
    double unit;
    double offset;
    bool nearest; // a typed number takes the nearest step rather than the one below
    int top;      // largest step the value holds

    double shown(int step) const { return step * unit - offset; }
    int stepOf(double number) const
    {
        const double steps = (number + offset) / unit;
        // The tiny bias keeps an exactly typed step from falling to the one below.
        const double step = nearest ? std::round(steps) : std::floor(steps + 1e-9);
        return std::clamp(int(step), 0, top);
    }
};

// A shown cover hides the controls beneath it from the mouse; they are
// disabled with it, so that neither keys nor the wheel change them either.
inline void setCovered(QWidget *cover, std::initializer_list<QWidget *> beneath, bool shown)
{
    cover->setVisible(shown);
    for (QWidget *w : beneath)
        w->setEnabled(!shown);
}

} // namespace PageValueSteps
