#include "CHALDENQ.h"

#include "CDeviceSearcher.h"
#include "CProtocol.h"
#include "CRemoteDevice.h"
#include "CWinSerialPort.h"
#include "IDEVICE.h"
#include "SessionGoodbye.h"

namespace {
// Bounded wait for a protocol thread at shut-down: a few exchange timeouts.
constexpr unsigned long LinkStopMs = 4000;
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

void CHALDENQ::sayGoodbye(const Wait &wait)
{
    if (device)
        SessionGoodbye::say(*device, protocol, wait);
}
