/*
 * Counts an edit as settled once its send was queued or the device is offline.
 */
#include "DueEdit.h"

#include "IDEVICE.h"
#include "TickDemand.h"

bool DueEdit::taken(bool queued, IDEVICE &device)
{
    return queued || !device.isOnline();
}

void DueEdit::raiseDemand(IDEVICE &device)
{
    device.tickDemand().raise();
}
