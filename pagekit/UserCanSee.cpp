/*
 * Checks the widget's own state first, then hit-tests its centre, where a child of the widget
 * counts too.
 */
#include "UserCanSee.h"

#include <QWidget>

bool userCanSee(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled() || widget->visibleRegion().isEmpty())
        return false;
    const QWidget *top = widget->window();
    const QWidget *hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    return hit == widget || (hit && widget->isAncestorOf(hit));
}
