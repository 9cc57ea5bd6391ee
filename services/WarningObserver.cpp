/*
 * Registers itself with its window's context when built, then passes boxes on to its function
 * unless that is empty.
 */
#include "WarningObserver.h"

#include "WindowContext.h"

#include <QWidget>

WarningObserver::WarningObserver(Function observe, QWidget *window) : QObject(window), m_observe(std::move(observe))
{
    WindowContext::of(window).standIn(this);
}

void WarningObserver::observe(QMessageBox *box) const
{
    if (m_observe)
        m_observe(box);
}
