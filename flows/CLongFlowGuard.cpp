/*
 * Marks a device as occupied by one flow through the state in longFlow(), which the static methods
 * read or set without a guard at hand.
 */
#include "CLongFlowGuard.h"

#include "IDEVICE.h"
#include "LongFlowState.h"

CLongFlowGuard::CLongFlowGuard(IDEVICE *device)
    : m_device(device)
{
    if (!device || device->longFlow().running)
        return;
    device->longFlow() = {true, false, false};
    m_acquired = true;
    m_previousLevel = device->busyLevel();
}

CLongFlowGuard::~CLongFlowGuard()
{
    // A guard that was not acquired leaves the busy level and the running flag to the one holding
    // them.
    if (!m_acquired)
        return;
    m_device->setBusyLevel(m_previousLevel);
    m_device->longFlow().running = false;
}

bool CLongFlowGuard::isRunning(IDEVICE *device)
{
    return device && device->longFlow().running;
}

void CLongFlowGuard::requestStop(IDEVICE *device)
{
    if (isRunning(device))
        device->longFlow().stopAsked = true;
}

bool CLongFlowGuard::stopRequested(IDEVICE *device)
{
    // Stays true after the flow ends, since the destructor clears only the running flag.
    return device && device->longFlow().stopAsked;
}

bool CLongFlowGuard::goesOn(IDEVICE *device)
{
    return device && !device->longFlow().stopAsked && device->isOnline() > 0;
}
