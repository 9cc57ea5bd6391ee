/*
 * Lets one long flow run at a time, using two file-wide flags. The first guard built takes the
 * flow and its destructor releases it, while loops inside the flow poll goesOn to learn of a stop
 * request or a lost connection.
 */
#include "CLongFlowGuard.h"

#include "IDEVICE.h"

namespace {
// Long flows run on the GUI thread only, so plain flags are enough.
bool flowRunning = false;
bool stopAsked = false;
}

CLongFlowGuard::CLongFlowGuard(IDEVICE *device)
    : m_device(device)
{
    if (flowRunning || !device)
        return;
    flowRunning = true;
    stopAsked = false;
    m_acquired = true;
    m_previousLevel = device->busyLevel();
}

CLongFlowGuard::~CLongFlowGuard()
{
    // A refused guard must leave the flag and busy level alone, as they belong to the flow still
    // running.
    if (!m_acquired)
        return;
    m_device->setBusyLevel(m_previousLevel);
    flowRunning = false;
}

bool CLongFlowGuard::isRunning()
{
    return flowRunning;
}

void CLongFlowGuard::requestStop()
{
    if (flowRunning)
        stopAsked = true;
}

bool CLongFlowGuard::stopRequested()
{
    return stopAsked;
}

bool CLongFlowGuard::goesOn(IDEVICE *device)
{
    return !stopAsked && device && device->isOnline() > 0;
}
