#pragma once

#include "PortOpenFailure.h"

#include <cstdint>

// The byte-wise serial line every exchange with the unit goes through.
// A port object is not safe for use from two threads at once: whoever opens,
// closes or renumbers a port that a protocol uses takes that protocol's
// exchange lock first (IPROTOCOL::exchangeLock).
class ISerialPort
{
public:
    // Same number as now: nothing. Otherwise store it; an open port is
    // closed and opened again under the new number (stays closed on failure).
    virtual void setPortNumber(int n) = 0;
    virtual int portNumber() const = 0;
    // True exactly when the port is usable afterwards; already open: true.
    virtual bool openPort() = 0;
    virtual void closePort() = 0;
    // Writes one byte; false when it could not be written.
    virtual bool writeByte(std::uint8_t b) = 0;
    // Reads one byte if one is waiting; never blocks.
    virtual bool readByte(std::uint8_t *b) = 0;
    // Unused slot; always false.
    virtual bool reserved6(int) = 0;
    virtual bool isOpen() const = 0;
    // Throws away whatever input is waiting.
    virtual void drainInput() = 0;
    // True once the device went away under the open port (unplugged, hung
    // up, its device file removed). The port is closed then and refuses to
    // open until closePort or a new port number, so that a device coming
    // back is not used before someone connects again.
    virtual bool isLost() const = 0;
    // Looks, without reading, whether the open port's device is still there;
    // false when it is gone (the port is lost from then on).
    virtual bool checkLine() = 0;
    // Why the last openPort failed; None after one that succeeded.
    virtual PortOpenFailure lastOpenFailure() const = 0;
    virtual ~ISerialPort() = default;
};
