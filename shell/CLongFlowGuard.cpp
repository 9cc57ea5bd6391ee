#include "CLongFlowGuard.h"

#include "IDEVICE.h"

namespace {
// Long flows run on the GUI thread only, so a plain flag is enough.
bool flowRunning = false;
}

CLongFlowGuard::CLongFlowGuard(IDEVICE *device)
    : m_device(device)
{
    if (flowRunning || !device)
        return;
    flowRunning = true;
    m_acquired = true;
    m_previousLevel = device->busyLevel();
}

CLongFlowGuard::~CLongFlowGuard()
{
    if (!m_acquired)
        return;
    m_device->setBusyLevel(m_previousLevel);
    flowRunning = false;
}

bool CLongFlowGuard::isRunning()
{
    return flowRunning;
}
