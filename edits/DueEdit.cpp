#include "DueEdit.h"

#include "IDEVICE.h"

bool DueEdit::taken(bool queued, IDEVICE &device)
{
    return queued || !device.isOnline();
}
