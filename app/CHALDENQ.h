#pragma once

#include "MainLink.h"

#include <functional>

class IDEVICE;
class ILinkSession;
class ISerialPort;
class IPROTOCOL;
class CDeviceSearcher;
class CRemoteDevice;
class ReplyMark;

// The one top-level object: it creates and wires the device link and lives
// until the process ends. Only the top layer reaches it; what it creates is
// handed down from here.
class CHALDENQ
{
public:
    CHALDENQ();
    virtual ~CHALDENQ() = default;

    // Stops and joins the protocol threads (bounded wait); called once the
    // window is gone, after the disconnect request went out.
    void stopLink();

    // Ends a session with the unit as the program ends: the typed box is
    // committed, every edit due goes out and what is queued gets a short
    // bounded drain, then the rest is dropped and the disconnect request
    // goes out last. wait(ms) lets the time pass, processing events
    // or not. Nothing when offline.
    using Wait = std::function<void(unsigned ms)>;
    void sayGoodbye(const Wait &wait);

    MainLink mainLink() const;

    // The session's mark: the device's, which the searcher sets.
    ReplyMark &replyMark;
    IDEVICE *device = nullptr;
    ISerialPort *port = nullptr;
    IPROTOCOL *protocol = nullptr;
    ILinkSession *session = nullptr;
    CDeviceSearcher *searcher = nullptr;

private:
    explicit CHALDENQ(CRemoteDevice *proxy);
};

extern CHALDENQ *appObject;
