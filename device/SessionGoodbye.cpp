#include "SessionGoodbye.h"

#include "GoodbyeState.h"
#include "IDEVICE.h"
#include "IPROTOCOL.h"
#include "TickDemand.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

// What the queue gets before the goodbye: a slow unit's backlog may take
// longer, and the user who ends the session does not wait for it.
constexpr unsigned DrainMs = 1000;
// A burst's second send waits for the tick after its first: the drain lasts
// at least that long, whatever the queue holds.
constexpr unsigned EditsDueMs = 120;
// The disconnect request's exchange: its short wait and a second try.
constexpr unsigned GoodbyeMs = 500;
constexpr unsigned IdlePollMs = 10;
// The goodbye's own ticks: a wait that processes no events runs no other.
constexpr auto OwnTickEvery = std::chrono::milliseconds(50);

// A tick for every listener: what is due goes out now, what the full queue
// refuses is tried again on the next.
void sendEditsDue(IDEVICE &device)
{
    device.tickDemand().raise();
    device.broadcastTimeOut();
}

bool linkBusy(const IPROTOCOL *protocol)
{
    return protocol && protocol->isBusy();
}

// Waits in steps until the link has nothing queued or under way after at
// least minMs, or until maxMs have passed, ticking meanwhile. An edit the
// full queue refused gets its send once the queue has room.
void drain(IDEVICE &device, const IPROTOCOL *protocol, unsigned minMs, unsigned maxMs,
           const SessionGoodbye::Wait &wait)
{
    const auto start = Clock::now();
    const auto earliest = start + std::chrono::milliseconds(minMs);
    const auto deadline = start + std::chrono::milliseconds(maxMs);
    auto nextTick = start + OwnTickEvery;
    while (Clock::now() < deadline) {
        if (Clock::now() >= earliest && !linkBusy(protocol)) {
            sendEditsDue(device);
            if (!linkBusy(protocol))
                return;
        }
        wait(IdlePollMs);
        if (Clock::now() >= nextTick && device.isOnline() > 0) {
            sendEditsDue(device);
            nextTick = Clock::now() + OwnTickEvery;
        }
    }
}

void waitForIdleLink(const IPROTOCOL *protocol, unsigned maxMs, const SessionGoodbye::Wait &wait)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxMs);
    while (Clock::now() < deadline && linkBusy(protocol))
        wait(IdlePollMs);
}
} // namespace

void SessionGoodbye::say(IDEVICE &device, const IPROTOCOL *protocol, const Wait &wait)
{
    if (device.isOnline() <= 0)
        return;
    // Until the unit is offline: a tick while the request goes out must not
    // take what the drop let go for what the unit holds.
    const GoodbyeState::UnderWay underWay(device.goodbyeState());
    // An edit made just before waits for no cadence of its own.
    sendEditsDue(device);
    drain(device, protocol, EditsDueMs, DrainMs, wait);
    // Offline first, so that no edit is posted behind the request.
    device.disconnectOnClose();
    waitForIdleLink(protocol, GoodbyeMs, wait);
    device.setOnline(0);
}
