#include "SessionGoodbye.h"

#include "IDEVICE.h"
#include "IPROTOCOL.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

// What the queue gets before the goodbye: a slow unit's backlog may take
// longer, and the user who ends the session does not wait for it.
constexpr unsigned DrainMs = 1000;
// An edit the user's last action committed waits for its tick, a burst for
// two: the drain lasts at least that long, whatever the queue holds.
constexpr unsigned EditsDueMs = 120;
// The disconnect request's exchange: its short wait and a second try.
constexpr unsigned GoodbyeMs = 500;
constexpr unsigned IdlePollMs = 10;

// Waits in steps until the link has nothing queued or under way after at
// least minMs, or until maxMs have passed.
void waitForIdleLink(const IPROTOCOL *protocol, unsigned minMs, unsigned maxMs, const SessionGoodbye::Wait &wait)
{
    const auto start = Clock::now();
    const auto earliest = start + std::chrono::milliseconds(minMs);
    const auto deadline = start + std::chrono::milliseconds(maxMs);
    while (Clock::now() < deadline && (Clock::now() < earliest || (protocol && protocol->isBusy())))
        wait(IdlePollMs);
}
} // namespace

void SessionGoodbye::say(IDEVICE &device, const IPROTOCOL *protocol, const Wait &wait)
{
    if (device.isOnline() <= 0)
        return;
    waitForIdleLink(protocol, EditsDueMs, DrainMs, wait);
    // Offline first, so that no edit is posted behind the request.
    device.disconnectOnClose();
    waitForIdleLink(protocol, 0, GoodbyeMs, wait);
    device.setOnline(0);
}
