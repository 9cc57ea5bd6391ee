#pragma once

#include "AppMark.h"
#include "MainLink.h"

class IDEVICE;
class ILinkSession;
class ISerialPort;
class IPROTOCOL;
class CDeviceSearcher;

// The one top-level object: it creates and wires the device link and lives
// until the process ends. Only the top layer reaches it; what it creates is
// handed down from here.
class CHALDENQ
{
public:
    // Also makes its device the one listeners show unless given another.
    CHALDENQ();
    virtual ~CHALDENQ() = default;

    // Stops and joins the protocol threads (bounded wait); called once the
    // window is gone, after the disconnect request went out.
    void stopLink();

    MainLink mainLink() const { return {port, protocol, session, searcher}; }

    AppMark &replyMark = ::replyMark();
    IDEVICE *device = nullptr;
    ISerialPort *port = nullptr;
    IPROTOCOL *protocol = nullptr;
    ILinkSession *session = nullptr;
    CDeviceSearcher *searcher = nullptr;
};

extern CHALDENQ *appObject;
