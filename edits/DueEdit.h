#pragma once

#include <algorithm>

class IDEVICE;

// The one rule of the pages' tick sends. An edit raises its counter; a
// raised counter is due on the next tick, and a burst goes out on two
// ticks, each time with the latest value. The send tells whether its
// message was queued: one that the protocol's full queue refused leaves
// the edit due, so that the value on the screen still reaches the unit on
// a later tick. Offline nothing can be sent and the edit is let go; the
// next connect reads the unit anyway.
namespace DueEdit {

// Whether an edit whose send reported `queued` is done with: one refused by
// the full queue stays; offline it is let go.
bool taken(bool queued, IDEVICE &device);

// Asks the session's tick for another pass.
void raiseDemand(IDEVICE &device);

// True when the counter was due and the edit taken (queued, or let go
// while offline); false when nothing was due or the queue refused it.
template <typename Count, typename Send>
bool send(Count &count, IDEVICE &device, Send &&sendNow)
{
    if (count <= 0)
        return false;
    const bool done = taken(sendNow(), device);
    if (done)
        count = Count(std::min<int>(int(count), 2) - 1);
    // A refused send, or a burst's second, waits for the next tick.
    if (count > 0)
        raiseDemand(device);
    return done;
}

} // namespace DueEdit
