// Helpers shared by the files of the program page.
#pragma once

#include "ReplyMark.h"
#include "IDEVICE.h"

#include <QString>

namespace {
inline QString text(bool chinese, const char *zh, const char *en)
{
    return QString::fromUtf8(chinese ? zh : en);
}

// Raises the busy level for a flow and puts back the level it found, so a
// transfer inside a longer flow does not drop the outer flow's level.
class BusyLevel
{
public:
    explicit BusyLevel(IDEVICE &device) : m_device(device), m_previous(device.busyLevel()) { device.setBusyLevel(100); }
    ~BusyLevel() { m_device.setBusyLevel(m_previous); }
    BusyLevel(const BusyLevel &) = delete;
    BusyLevel &operator=(const BusyLevel &) = delete;

private:
    IDEVICE &m_device;
    int m_previous;
};
} // namespace
