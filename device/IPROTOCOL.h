#pragma once

#include <cstdint>
#include <memory>

class QMutex;
class ISerialPort;
class IProtocolEvent;
struct DeviceMessage;

// The numbers (DeviceMessage::sequence) of the first and last numbered
// requests a drop freed; both 0 when it freed none.
struct DroppedSends {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// The protocol's queue: callers post a message and return at once; the
// protocol exchanges it on its own thread and hands it to its listeners.
class IPROTOCOL
{
public:
    virtual void setSerialPort(ISerialPort *port) = 0;
    virtual ISerialPort *serialPort() const = 0;
    // Listeners are registered before the first post.
    virtual void addListener(IProtocolEvent *listener) = 0;
    virtual void removeListener(IProtocolEvent *listener) = 0;
    // Takes the message over; true when it was queued. With the queue full
    // (12 waiting), or after shutdown, the message is freed unsent, no
    // listener hears of it and the result is false.
    virtual bool postMessage(std::unique_ptr<DeviceMessage> m) = 0;
    // As postMessage, but ahead of every message waiting: it is exchanged
    // next.
    virtual bool postNext(std::unique_ptr<DeviceMessage> m) = 0;
    // Held while an exchange writes its frame and while it reads the port,
    // never through the pauses of its reply wait. Take it to open, close or
    // renumber this protocol's port from any other code.
    virtual QMutex &exchangeLock() = 0;
    // Looks at the port between exchanges (a running exchange looks itself)
    // and tells the listeners when its device has gone. Never waits for an
    // exchange.
    virtual void watchLine() = 0;
    // Stops the thread (an exchange under way ends as a failure, waiting
    // messages are freed, later posts are dropped) and joins it, waiting at
    // most timeoutMs. True when the thread has ended.
    virtual bool shutdown(unsigned long timeoutMs) = 0;
    // Frees every waiting message unsent and ends the exchange under way as
    // a failure; messages posted afterwards run as usual. Tells which of the
    // freed ones were numbered. Nothing by default.
    virtual DroppedSends dropQueued() { return {}; }
    // True while an exchange runs or messages wait for one.
    virtual bool isBusy() const = 0;
    virtual ~IPROTOCOL() = default;
};
