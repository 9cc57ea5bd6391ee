#pragma once

#include <QWidget>

// The T that a widget, or the nearest widget it lies in, owns directly; null
// when none does. Lets a window hand its own object to the widgets inside it.
template <class T>
T *nearestOwned(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *own = w->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
            return own;
    return nullptr;
}
