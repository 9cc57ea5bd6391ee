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
    virtual ~IProtocolEvent() = default;
};
