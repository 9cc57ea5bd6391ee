#pragma once

#include "IDEVICE.h"

#include <QTimer>

// A unit that drops one command but answers the rest: while this lives, the
// editor asks the unit's status every few hundred milliseconds, so the line
// is heard all through the dropped command's tries. Without it, the tries'
// silence runs close to the line's silence rule; on a loaded machine it
// crosses it, and then a probe answered a moment late ends the session.
// The status query changes nothing the tests look at, and the frame checks
// leave it out with the probes.
class StatusAsker
{
public:
    explicit StatusAsker(IDEVICE *device, int everyMs = 300)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [device] { device->sendQuery00(); });
        m_timer.start(everyMs);
    }

private:
    QTimer m_timer;
};
