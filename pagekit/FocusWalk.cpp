#include "FocusWalk.h"

#include "UserCanSee.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScrollArea>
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

// The scroll area around `w` that scrolls it, innermost first; null when none.
QScrollArea *scrolling(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (area && area->widget() && area->widget()->isAncestorOf(w))
            return area;
    }
    return nullptr;
}

// Whether the user sees `w` once every scroll area around it is scrolled to
// it: a control scrolled out of view is still one Tab reaches.
bool seenOnceScrolled(const QWidget *w)
{
    const QScrollArea *outer = nullptr;
    for (const QScrollArea *area = scrolling(w); area; area = scrolling(area))
        outer = area;
    if (!outer)
        return userCanSee(w);
    if (!w->isVisible() || !w->isEnabled() || !userCanSee(outer))
        return false;
    const QWidget *content = outer->widget();
    const QWidget *hit = content->childAt(w->mapTo(content, w->rect().center()));
    return hit == w || (hit && w->isAncestorOf(hit));
}

void bringIntoView(QWidget *w)
{
    for (QScrollArea *area = scrolling(w); area; area = scrolling(area))
        area->ensureWidgetVisible(w, 0, 0);
}

QWidget *nextSeen(QWidget *from, bool forward)
{
    const QWidget *window = from->window();
    QWidget *w = from;
    for (int step = 0; step < MaxSteps; ++step) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (takesTab(w, window) && seenOnceScrolled(w))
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
        if (!walks(reason) || m_walking)
            return false;
        // Tab shows what it lands on, scrolled into view.
        const bool tab = reason != Qt::ActiveWindowFocusReason;
        if (seenOnceScrolled(w)) {
            if (tab)
                bringIntoView(w);
            return false;
        }
        m_walking = true;
        QWidget *seen = nextSeen(w, reason != Qt::BacktabFocusReason);
        if (seen)
            seen->setFocus(reason);
        else
            w->clearFocus();
        m_walking = false;
        if (seen && tab)
            bringIntoView(seen);
        return true;
    }

private:
    bool m_walking = false;
};

} // namespace

QObject *FocusWalk::watch(QObject *owner)
{
    return new Walker(owner);
}
