/*
 * Ties a listener to its device for its whole life and filters its ticks: each tick compares the
 * device's demand serial with the last one seen and skips the handlers when nothing is due.
 */
#include "CDisplayListener.h"

#include "IDEVICE.h"
#include "TickDemand.h"


CDisplayListener::CDisplayListener(QObject *self, IDEVICE *device)
    : m_self(self)
    , m_device(device)
{
    Q_ASSERT(device);
    // Q_ASSERT is compiled out of release builds; this check stops those too.
    if (!device)
        qFatal("a display listener was built without the device it shows");
    m_device->addDispWidget(this);
}

CDisplayListener::~CDisplayListener()
{
    m_device->removeDispWidget(this);
}

void CDisplayListener::watchEveryTick(bool on)
{
    m_everyTick.store(on, std::memory_order_relaxed);
    // The list learns who watches on a raised tick.
    m_device->tickDemand().raise();
}

void CDisplayListener::dispRefresh(int cmd, int arg1, int arg2)
{
    onRefresh(cmd, arg1, arg2);
}

void CDisplayListener::dispTimeOut()
{
    // Nothing raised since this listener's last tick: nothing waits for it.
    const unsigned demand = m_device->tickDemand().serial();
    const bool raised = m_tickSeen.load(std::memory_order_relaxed) != demand;
    // Stored before the handlers run, so a demand they raise themselves is served on the next
    // tick.
    if (raised)
        m_tickSeen.store(demand, std::memory_order_relaxed);
    const bool every = m_everyTick.load(std::memory_order_relaxed);
    if (!raised && !every)
        return;
    if (every)
        onEveryTick();
    if (raised)
        onTimeOut();
}
