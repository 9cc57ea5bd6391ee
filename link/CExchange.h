#pragma once

#include <cstdint>
#include <functional>

class QMutex;
class ISerialPort;
struct DeviceMessage;

// One exchange on a port: write the request frame byte by byte, then listen
// for the reply, with the tries and the recovery of a failed write. Pure
// apart from the port, the pause and the clock it is given, so that it can
// be driven by a scripted port in tests.
class CExchange
{
public:
    // Sleeps ms milliseconds; false when the link is shutting down, which
    // ends the exchange at once as a failure.
    using Pause = std::function<bool(unsigned ms)>;
    // Milliseconds on a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    // Without a clock the steady clock is used.
    explicit CExchange(Pause pause, Clock clock = {});

    // Runs every try of m. The lock is held while the frame is written and
    // while the port is read or reopened, never through a pause, so that
    // whoever else needs the port gets it within one listening pass.
    void exchange(DeviceMessage &m, ISerialPort *port, QMutex &lock) const;

    bool writeFrame(DeviceMessage &m, ISerialPort *port) const;

    // Commands answered on the short path (probe or handshake, disconnect).
    static bool usesShortWait(std::uint8_t command);
    // How long the long path listens at most: the lead-in and one pause per
    // pass. Passes that overrun their pauses end at this deadline.
    static std::int64_t longWaitMs(std::uint32_t waitMs);

    static constexpr int ShortPolls = 31;
    static constexpr int PassPolls = 101;
    static constexpr unsigned LeadInMs = 40;
    static constexpr unsigned PassPauseMs = 2;
    static constexpr unsigned WriteRecoveryMs = 5;
    static constexpr unsigned ReopenMs = 3;

private:
    void waitForReply(DeviceMessage &m, ISerialPort &port, const Pause &pause) const;
    // Polls up to count bytes; true once the reply to m's command is
    // complete, or a garbled one came.
    static bool poll(DeviceMessage &m, ISerialPort &port, int count);
    // Close, pause, open again; false when shutting down. A port whose device
    // went away is left closed.
    bool reopen(ISerialPort &port, unsigned ms) const;

    Pause m_pause;
    Clock m_clock;
};
