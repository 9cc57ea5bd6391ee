#pragma once

#include <memory>

struct DeviceMessage;

// The listener of a protocol: called on the protocol's thread with each
// finished message, after the exchange lock is released. The listener that
// consumes the message moves it out of m; one that leaves m alone lets the
// next listener see it, and the protocol frees whatever is left. m may
// arrive empty when an earlier listener took it.
class IProtocolEvent
{
public:
    virtual void onProtocolEvent(std::unique_ptr<DeviceMessage> &m) = 0;
    // The protocol's port lost its device (see ISerialPort::isLost); called
    // once per loss, on the protocol's thread or on the thread that looked at
    // the idle line. Nothing by default.
    virtual void onLineLost() {}
    virtual ~IProtocolEvent() = default;
};
