#include "WarningObserver.h"

#include "NearestOrAppOwned.h"

WarningObserver::WarningObserver(Function observe, QObject *owner) : QObject(owner), m_observe(std::move(observe)) {}

void WarningObserver::observe(QMessageBox *box) const
{
    if (m_observe)
        m_observe(box);
}

const WarningObserver *WarningObserver::of(const QWidget *widget)
{
    return nearestOrAppOwned<WarningObserver>(widget);
}
