/*
 * Rebuilds the page's mask from its direct child widgets whenever one of the watched events
 * arrives. attach() is the entry point; the constructor filters the page and its present children,
 * and ChildAdded extends the watch to later ones. The filter returns false throughout, so the
 * events still reach their widgets.
 */
#include "PageMask.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>
#include <QWidget>

namespace {
// A child that is a window of its own is left out, since its geometry is not in the page's
// coordinates.
QWidget *childWidget(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    return w && !w->isWindow() ? w : nullptr;
}
}

PageMask::PageMask(QWidget *page)
    : QObject(page)
    , m_page(page)
{
    page->installEventFilter(this);
    for (QObject *child : page->children())
        watch(child);
    update();
}

void PageMask::attach(QWidget *page)
{
    // A second call for the same page does nothing.
    if (page && !page->findChild<PageMask *>(QString(), Qt::FindDirectChildrenOnly))
        new PageMask(page);
}

void PageMask::watch(QObject *child)
{
    if (childWidget(child))
        child->installEventFilter(this);
}

void PageMask::update()
{
    QRegion region;
    for (QObject *child : m_page->children()) {
        // isHidden() looks at the child's own state, so children count even while the page itself
        // is hidden.
        if (QWidget *w = childWidget(child); w && !w->isHidden())
            region += w->geometry();
    }
    region &= m_page->rect();
    // With nothing shown the page would vanish: an empty mask means none.
    m_page->setMask(region.isEmpty() ? QRegion(m_page->rect()) : region);
}

bool PageMask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            watch(static_cast<QChildEvent *>(event)->child());
            update();
            break;
        case QEvent::ChildRemoved:
        case QEvent::Resize:
        // A hidden page gets its children's moves only once it shows.
        case QEvent::Show:
            update();
            break;
        default:
            break;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        update();
        break;
    default:
        break;
    }
    return false;
}
