#pragma once

#include <atomic>
#include <cstdint>

class IDEVICE;
class ISerialPort;
class IPROTOCOL;
class CDeviceSearcher;

// The one top-level object: it creates and wires the device link and lives
// until the process ends. Declared here so that every layer can reach it;
// its constructor, which builds the link, lives with the application.
class CHALDENQ
{
public:
    CHALDENQ();
    virtual ~CHALDENQ() = default;

    // Stops and joins the protocol threads (bounded wait); called once the
    // window is gone, after the disconnect request went out.
    void stopLink();

    // Set by replies and pages, polled by the blocking flows: 0 waiting,
    // 99 a port answered the search probe, 100 the awaited read arrived.
    // Written from the searcher's thread too, hence atomic.
    std::atomic<std::uint8_t> replyMark{0};
    std::uint8_t micPageMark = 0;
    IDEVICE *device = nullptr;
    ISerialPort *port = nullptr;
    IPROTOCOL *protocol = nullptr;
    CDeviceSearcher *searcher = nullptr;
};

namespace ReplyMark {
enum : std::uint8_t { Waiting = 0, Found = 99, Arrived = 100 };
}

extern CHALDENQ *appObject;
