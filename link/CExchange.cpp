#include "CExchange.h"

#include "FrameEncoder.h"
#include "ReplyParser.h"
#include "DeviceMessage.h"
#include "ISerialPort.h"

#include <QMutexLocker>

#include <utility>

namespace {
// Only this much of the reply buffer is cleared before a wait.
constexpr std::size_t ClearedReplyBytes = 100;
} // namespace

CExchange::CExchange(Pause pause) : m_pause(std::move(pause)) {}

bool CExchange::usesShortWait(std::uint8_t command)
{
    return command == 0x01 || command == 0x03;
}

bool CExchange::reopen(ISerialPort &port, unsigned ms) const
{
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
    m.rxState = ReplyParser::Hunt;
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
        ReplyParser::feed(m, b);
        if (m.rxState == ReplyParser::Complete)
            return true;
    }
    return false;
}

void CExchange::waitForReply(DeviceMessage &m, ISerialPort &port) const
{
    std::fill(m.replyData.begin(), m.replyData.begin() + ClearedReplyBytes, 0);
    bool going = true;
    if (usesShortWait(m.command)) {
        going = m_pause(m.waitMs);
        m.rxState = ReplyParser::Hunt;
        m.error = 0;
        if (going)
            poll(m, port, ShortPolls);
    } else {
        going = m_pause(LeadInMs);
        int passes = static_cast<int>(2 * static_cast<std::uint64_t>(m.waitMs) / 3);
        m.rxState = ReplyParser::Hunt;
        m.error = 0;
        while (going) {
            --passes;
            going = m_pause(PassPauseMs);
            if (!going || m.rxState == ReplyParser::Complete || poll(m, port, PassPolls))
                break;
            if (passes <= 5)
                break;
        }
        // Everything but the last end marker byte arrived with a good checksum.
        if (going && m.rxState == ReplyParser::Tail3) {
            m.rxState = ReplyParser::Complete;
            going = reopen(port, ReopenMs);
        }
        port.drainInput();
    }
    if (!going || m.rxState != ReplyParser::Complete) {
        m.error = 1;
        m.rxState = ReplyParser::Hunt;
    }
}

void CExchange::exchange(DeviceMessage &m, ISerialPort *port, QMutex &lock) const
{
    m.error = 0;
    bool written = false;
    for (int t = 0; t < m.tries && !written; ++t) {
        QMutexLocker hold(&lock);
        if (writeFrame(m, port)) {
            written = true;
            waitForReply(m, *port);
        } else if (port && !reopen(*port, WriteRecoveryMs)) {
            break;
        }
    }
    if (!written) {
        m.error = 1;
        m.rxState = ReplyParser::Hunt;
    }
}
