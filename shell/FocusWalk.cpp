/*
 * Keeps keyboard focus off widgets the user cannot see. An event filter on the application meets
 * each FocusIn before its widget does; when Tab, Backtab or window activation brought focus to an
 * unseen widget, it passes focus along the chain to the next one that can take it, or clears it.
 * Focus moved for other reasons is left alone.
 */
#include "FocusWalk.h"

#include "UserCanSee.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {

// More than any window's focus chain holds.
constexpr int MaxSteps = 5000;

bool walks(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ActiveWindowFocusReason;
}

// Whether Tab may stop at a widget, as the focus chain's own walk decides.
bool takesTab(const QWidget *w, const QWidget *window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
        && w->isEnabled() && w->isVisibleTo(window);
}

QWidget *nextSeen(QWidget *from, bool forward)
{
    const QWidget *window = from->window();
    QWidget *w = from;
    for (int step = 0; step < MaxSteps; ++step) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start, the whole ring has been tried without a match.
        if (!w || w == from)
            return nullptr;
        if (takesTab(w, window) && userCanSee(w))
            return w;
    }
    return nullptr;
}

class Walker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *w = static_cast<QWidget *>(watched);
        if (!walks(reason) || m_walking || userCanSee(w))
            return false;
        // setFocus() below delivers a FocusIn that comes back into this filter; the flag lets it
        // through to the widget.
        m_walking = true;
        if (QWidget *seen = nextSeen(w, reason != Qt::BacktabFocusReason))
            seen->setFocus(reason);
        else
            w->clearFocus();
        m_walking = false;
        return true;
    }

private:
    bool m_walking = false;
};

} // namespace

void FocusWalk::install()
{
    // Remembers the application, so a second install() adds no second filter.
    static QCoreApplication *watched = nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app == watched)
        return;
    watched = app;
    app->installEventFilter(new Walker(app));
}
