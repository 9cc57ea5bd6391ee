#pragma once

#include <cstdint>
#include <functional>

class QMutex;
class ISerialPort;
struct DeviceMessage;

// One exchange on a port: write the request frame byte by byte, then listen
// for the reply, with the tries and the recovery of a failed write. Pure
// apart from the port and the pause it is given, so that it can be driven
// by a scripted port in tests.
class CExchange
{
public:
    // Sleeps ms milliseconds; false when the link is shutting down, which
    // ends the exchange at once as a failure.
    using Pause = std::function<bool(unsigned ms)>;

    explicit CExchange(Pause pause);

    // Runs every try of m under lock, one try per hold of the lock.
    void exchange(DeviceMessage &m, ISerialPort *port, QMutex &lock) const;

    bool writeFrame(DeviceMessage &m, ISerialPort *port) const;
    void waitForReply(DeviceMessage &m, ISerialPort &port) const;

    // Commands answered on the short path (probe or handshake, disconnect).
    static bool usesShortWait(std::uint8_t command);

    static constexpr int ShortPolls = 31;
    static constexpr int PassPolls = 101;
    static constexpr unsigned LeadInMs = 40;
    static constexpr unsigned PassPauseMs = 2;
    static constexpr unsigned WriteRecoveryMs = 5;
    static constexpr unsigned ReopenMs = 3;

private:
    // Polls up to count bytes; true once the reply is complete.
    static bool poll(DeviceMessage &m, ISerialPort &port, int count);
    // Close, pause, open again; false when shutting down.
    bool reopen(ISerialPort &port, unsigned ms) const;

    Pause m_pause;
};
