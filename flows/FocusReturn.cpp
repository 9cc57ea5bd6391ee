#include "FocusReturn.h"

#include "UserCanSee.h"

#include <QApplication>

namespace {
bool takesFocusBack(const QWidget *w, const QWidget *window)
{
    return w && w->window() == window && (w->focusPolicy() & Qt::TabFocus) && userCanSee(w);
}
} // namespace

FocusReturn::FocusReturn(QWidget *button)
    : m_focus(QApplication::focusWidget())
    , m_button(button)
{
}

FocusReturn::~FocusReturn()
{
    if (!m_button)
        return;
    QWidget *window = m_button->window();
    for (QWidget *w : {m_focus.data(), m_button.data()}) {
        if (takesFocusBack(w, window)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    // The flow's box was the active window; closing it leaves none where the
    // desktop does not hand the activation back itself.
    if (!QApplication::activeWindow() && window->isVisible())
        window->activateWindow();
}
