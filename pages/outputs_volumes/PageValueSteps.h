#pragma once

#include <QWidget>

#include <initializer_list>

// What the sub, centre and cinema pages share: the lock covers.
namespace PageValueSteps {

// A shown cover hides the controls beneath it from the mouse; they are
// disabled with it, so that neither keys nor the wheel change them either.
inline void setCovered(QWidget *cover, std::initializer_list<QWidget *> beneath, bool shown)
{
    cover->setVisible(shown);
    for (QWidget *w : beneath)
        w->setEnabled(!shown);
}

} // namespace PageValueSteps
