#include "ConfirmedWrite.h"

#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "ILinkSession.h"
#include "delayMs.h"

#include <QElapsedTimer>

namespace ConfirmedWrite {

namespace {
constexpr unsigned PollMs = 10;
// Beyond any exchange of these writes (both tries with their waits) behind
// a full queue; only a message that vanished without ending waits this long.
constexpr qint64 LimitMs = 15000;
// A full queue empties within this; a post it still refuses fails the try.
constexpr qint64 PostLimitMs = 3000;

// Posts until the queue takes it; false when it never did.
bool postOnce(IDEVICE &device, const std::function<int()> &post)
{
    QElapsedTimer waited;
    waited.start();
    while (post() == 0) {
        if (waited.elapsed() >= PostLimitMs || !CLongFlowGuard::goesOn(&device))
            return false;
        delayMs(PollMs);
    }
    return true;
}

// Waits for the end of the exchange after `before`; true when the unit confirmed it.
bool confirmed(IDEVICE &device, const ILinkSession &session, std::uint8_t command, std::uint32_t before)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < LimitMs && CLongFlowGuard::goesOn(&device)) {
        delayMs(PollMs);
        const ILinkSession::ReplyOutcome outcome = session.replyOutcome(command);
        if (outcome.finished != before)
            return outcome.stored;
    }
    return false;
}
} // namespace

bool send(IDEVICE &device, std::uint8_t command, const std::function<int()> &post, int tries)
{
    // Only the proxy tells how an exchange ended; a device without a line
    // has nobody to confirm anything.
    const auto *session = dynamic_cast<const ILinkSession *>(&device);
    if (!session)
        return post() != 0;
    for (int t = 0; t < tries && CLongFlowGuard::goesOn(&device); ++t) {
        const std::uint32_t before = session->replyOutcome(command).finished;
        if (!postOnce(device, post))
            return false;
        if (confirmed(device, *session, command, before))
            return true;
    }
    return false;
}

}
