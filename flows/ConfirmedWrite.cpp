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
}

bool send(IDEVICE &device, std::uint8_t command, const std::function<int()> &post)
{
    // Only the proxy tells how an exchange ended; a device without a line
    // has nobody to confirm anything.
    const auto *session = dynamic_cast<const ILinkSession *>(&device);
    if (!session)
        return post() != 0;
    const std::uint32_t before = session->replyOutcome(command).finished;
    if (post() == 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < LimitMs && CLongFlowGuard::goesOn(&device)) {
        delayMs(PollMs);
        const ILinkSession::ReplyOutcome outcome = session->replyOutcome(command);
        if (outcome.finished != before)
            return outcome.stored;
    }
    return false;
}

}
