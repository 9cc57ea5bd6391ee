#pragma once

#include <QPointer>
#include <QWidget>

// Hands the keyboard focus back when a long flow ends. The flow disables
// the button that started it and shows a modal box, and Qt moves the focus
// off the disabled button to wherever the chain leads, often to nothing the
// user can reach: Tab did nothing until the next click. Held over the flow,
// it gives the focus back to the control that had it, or else to the
// flow's button, once both are enabled again, and its window the activation.
class FocusReturn
{
public:
    explicit FocusReturn(QWidget *button);
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_button;
};
