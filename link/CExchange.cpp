#include "CExchange.h"

#include "FrameEncoder.h"
#include "ReplyParser.h"
#include "DeviceMessage.h"
#include "ISerialPort.h"

#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {
// Only this much of the reply buffer is cleared before a wait.
constexpr std::size_t ClearedReplyBytes = 100;
// The long path stops listening once this many passes are left.
constexpr int PassesLeftAtEnd = 5;

std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

CExchange::CExchange(Pause pause, Clock clock)
    : m_pause(std::move(pause)), m_clock(clock ? std::move(clock) : Clock(steadyMs))
{
}

bool CExchange::usesShortWait(std::uint8_t command)
{
    return command == 0x01 || command == 0x03;
}

std::int64_t CExchange::longWaitMs(std::uint32_t waitMs)
{
    const std::int64_t n = 2 * std::int64_t(waitMs) / 3;
    return LeadInMs + PassPauseMs * std::max<std::int64_t>(1, n - PassesLeftAtEnd);
}

bool CExchange::reopen(ISerialPort &port, unsigned ms) const
{
    if (port.isLost())
        return m_pause(0);
    port.closePort();
    const bool going = m_pause(ms);
    port.openPort();
    return going;
}

bool CExchange::writeFrame(DeviceMessage &m, ISerialPort *port) const
{
    if (!port || !port->isOpen())
        return false;
    const std::vector<std::uint8_t> frame = FrameEncoder::encode(m);
    ReplyParser::reset(m);
    m.garbled = false;
    m.checksum = FrameEncoder::checksum(m.command, m.dataLength, m.data.data());
    m.byteIndex = m.dataLength;
    for (std::uint8_t b : frame) {
        if (!port->writeByte(b)) {
            // A half-written frame leaves the line in an unknown state.
            reopen(*port, WriteRecoveryMs);
            return false;
        }
    }
    return true;
}

bool CExchange::poll(DeviceMessage &m, ISerialPort &port, int count)
{
    for (int i = 0; i < count; ++i) {
        std::uint8_t b = 0;
        if (!port.readByte(&b))
            continue;
        // The parser passes over whole frames of other commands itself.
        ReplyParser::feed(m, b);
        // A garbled answer will not come right by waiting.
        if (m.rxState == ReplyParser::Complete || m.garbled)
            return true;
    }
    return false;
}

void CExchange::waitForReply(DeviceMessage &m, ISerialPort &port, const Pause &pause) const
{
    std::fill(m.replyData.begin(), m.replyData.begin() + ClearedReplyBytes, 0);
    bool going = true;
    if (usesShortWait(m.command)) {
        going = pause(m.waitMs);
        ReplyParser::reset(m);
        m.error = 0;
        if (going)
            poll(m, port, ShortPolls);
    } else {
        // Pauses overrun on a loaded machine; the whole wait keeps its length.
        const std::int64_t deadline = m_clock() + longWaitMs(m.waitMs);
        going = pause(LeadInMs);
        int passes = static_cast<int>(2 * static_cast<std::uint64_t>(m.waitMs) / 3);
        ReplyParser::reset(m);
        m.error = 0;
        while (going) {
            --passes;
            going = pause(PassPauseMs);
            if (!going || m.rxState == ReplyParser::Complete || m.garbled || poll(m, port, PassPolls))
                break;
            if (passes <= PassesLeftAtEnd || port.isLost() || m_clock() >= deadline)
                break;
        }
        // Everything but the last end marker byte arrived with a good checksum.
        if (going && ReplyParser::acceptWithoutLastByte(m))
            going = reopen(port, ReopenMs);
        port.drainInput();
    }
    if (!going || m.rxState != ReplyParser::Complete) {
        m.error = 1;
        ReplyParser::reset(m);
        // A silent line may be one whose device file went away.
        if (going && port.isOpen())
            port.checkLine();
    }
}

void CExchange::exchange(DeviceMessage &m, ISerialPort *port, QMutex &lock) const
{
    m.error = 0;
    bool written = false;
    for (int t = 0; t < m.tries && !written; ++t) {
        QMutexLocker hold(&lock);
        if (port && port->isLost())
            break;
        if (writeFrame(m, port)) {
            written = true;
            const Pause unlocked = [&](unsigned ms) {
                hold.unlock();
                const bool going = m_pause(ms);
                hold.relock();
                return going;
            };
            waitForReply(m, *port, unlocked);
        } else if (port && !reopen(*port, WriteRecoveryMs)) {
            break;
        }
    }
    if (!written) {
        m.error = 1;
        ReplyParser::reset(m);
    }
}
