#pragma once

#include "NearestOwned.h"

#include <QCoreApplication>

// As nearestOwned, else the T the application owns directly; null when
// neither has one. What the application owns serves boxes shown without a
// window and windows no one gave their own.
template <class T>
T *nearestOrAppOwned(const QWidget *widget)
{
    if (auto *own = nearestOwned<T>(widget))
        return own;
    return qApp ? qApp->findChild<T *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
