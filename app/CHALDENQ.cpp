/*
 * Builds the device link, wires its parts together and later shuts it down. One proxy object
 * serves as both device and session and listens to the protocol.
 */
#include "CHALDENQ.h"

#include "CDeviceSearcher.h"
#include "CProtocol.h"
#include "CRemoteDevice.h"
#include "CWinSerialPort.h"
#include "IDEVICE.h"
#include "ReplyMark.h"
#include "SessionEnd.h"

namespace {
// Bounded wait for a protocol thread at shut-down: a few exchange timeouts.
constexpr unsigned long LinkStopMs = 4000;
}

CHALDENQ *appObject = nullptr;

CHALDENQ::CHALDENQ() : CHALDENQ(new CRemoteDevice) {}

// The proxy arrives as a parameter because the replyMark reference must be bound before the body
// runs.
CHALDENQ::CHALDENQ(CRemoteDevice *proxy) : replyMark(proxy->replyMark())
{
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
}

void CHALDENQ::stopLink()
{
    // Each shutdown gets its own LinkStopMs, so the two waits may add up to 8000 ms.
    if (protocol)
        protocol->shutdown(LinkStopMs);
    if (searcher)
        searcher->shutdown(LinkStopMs);
}

MainLink CHALDENQ::mainLink() const
{
    return {port, protocol, session, searcher};
}

void CHALDENQ::sayGoodbye(const Wait &wait)
{
    if (device)
        SessionEnd::goodbye(*device, protocol, wait);
}
