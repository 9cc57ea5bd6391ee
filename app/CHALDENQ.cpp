#include "CHALDENQ.h"

#include "CDeviceSearcher.h"
#include "CProtocol.h"
#include "CRemoteDevice.h"
#include "CWinSerialPort.h"
#include "IDEVICE.h"

#include <chrono>

namespace {
// Bounded wait for a protocol thread at shut-down: a few exchange timeouts.
constexpr unsigned long LinkStopMs = 4000;
// What the queue gets before the goodbye: a slow unit's backlog may take
// longer, and the user who closes the window does not wait for it.
constexpr unsigned DrainMs = 1000;
// The disconnect request's exchange: its short wait and a second try.
constexpr unsigned GoodbyeMs = 500;
constexpr unsigned IdlePollMs = 10;
}

CHALDENQ *appObject = nullptr;

CHALDENQ::CHALDENQ()
{
    auto *proxy = new CRemoteDevice;
    auto *mainProtocol = new CProtocol;
    auto *mainPort = new CWinSerialPort;
    searcher = new CDeviceSearcher(proxy, [this] { replyMark.set(ReplyMark::Found); });

    mainProtocol->setSerialPort(mainPort);
    proxy->setProtocol(mainProtocol);
    mainProtocol->addListener(proxy);

    device = proxy;
    session = proxy;
    port = mainPort;
    protocol = mainProtocol;
    device->setDeviceId(1);
    replyMark.set(ReplyMark::Waiting);
}

void CHALDENQ::stopLink()
{
    if (protocol)
        protocol->shutdown(LinkStopMs);
    if (searcher)
        searcher->shutdown(LinkStopMs);
}

void CHALDENQ::waitForIdleLink(unsigned maxMs, const Wait &wait) const
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxMs);
    while (protocol && protocol->isBusy() && Clock::now() < deadline)
        wait(IdlePollMs);
}

void CHALDENQ::sayGoodbye(const Wait &wait)
{
    if (!device || device->isOnline() <= 0)
        return;
    waitForIdleLink(DrainMs, wait);
    // Offline first, so that no edit is posted behind the request.
    device->disconnectOnClose();
    waitForIdleLink(GoodbyeMs, wait);
    device->setOnline(0);
}
