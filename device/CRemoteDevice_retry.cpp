// What follows a finished exchange beyond its own reply: late answers, reads
// posted again, and the unit falling silent.
#include "CRemoteDevice.h"

#include "DeviceMessage.h"
#include "IPROTOCOL.h"
#include "RefreshCode.h"

#include <algorithm>
#include <chrono>

namespace {

std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The table's wait of a command's reads.
std::uint32_t tableWaitMs(std::uint8_t command)
{
    const ProtocolTable::SendRow *rows = ProtocolTable::sendRows();
    for (int i = 0; i < ProtocolTable::sendRowCount(); ++i)
        if (rows[i].command == command && rows[i].send != ProtocolTable::Send::Raw)
            return rows[i].waitMs;
    return 0;
}

} // namespace

std::uint32_t CRemoteDevice::waitOfAsk(std::uint32_t firstWaitMs, int asks)
{
    return firstWaitMs * std::uint32_t(std::clamp(asks, 1, LongestWaitSteps));
}

void CRemoteDevice::followUp(const DeviceMessage &m, bool wasOnline, bool stored)
{
    if (stored && m.replyEchoes > 0)
        m_awaited.answer(m.command, m.data.data(), m.replyEchoes);
    for (const std::vector<std::uint8_t> &frame : m.otherFrames)
        takeLateReply(frame);

    const std::int64_t now = steadyMs();
    const bool probe = m.command == ProbeCommand;
    if (!wasOnline) {
        // The connect flow's exchanges: a session starts from them.
        m_silence.reset(now);
        return;
    }
    if (m.lineLost || !m_model.isOnline())
        return;
    // Any whole frame, even one that answers another request, is the unit
    // talking; the answer awaited may be on its way behind a late one.
    if (m.isComplete() || m.strayReplies > 0) {
        m_silence.heard(now, probe, probe && m.isComplete());
        // A garbled answer to this very request will not come right by
        // waiting: it counts as lost, and the read goes again.
        if (m.garbled)
            repostSilentRead(m);
    } else {
        repostSilentRead(m);
        // Writes of single values may have no reply to miss.
        if ((probe || expectsReply(m)) && m_silence.silent(now, probe) == LineSilence::Verdict::Lost) {
            endSession(LineLossReason::UnitSilent);
            return;
        }
    }
    probeIfDue(now);
}

bool CRemoteDevice::expectsReply(const DeviceMessage &m)
{
    return m.replyLength > 0 || ProtocolTable::replyRow(m.command) != nullptr;
}

void CRemoteDevice::watchSilence()
{
    // The session's first probe goes at once: whether this unit answers
    // probes at all decides what their silence will say.
    if (m_model.isOnline())
        probeIfDue(steadyMs(), true);
}

void CRemoteDevice::probeIfDue(std::int64_t nowMs, bool firstAtOnce)
{
    if (m_silence.probeDue(nowMs, firstAtOnce) && !postProbe())
        m_silence.probeRefused();
}

// Posted past the senders: the busy count the pages show is none of its
// business. It goes next, so that a queue of edits does not hold it up.
bool CRemoteDevice::postProbe()
{
    const ProtocolTable::SendRow &row = ProtocolTable::sendRow(Send::Query00);
    IPROTOCOL *protocol = m_protocol.load();
    return protocol
        && protocol->postNext(DeviceMessage::create(row.command, m_model.deviceId(), nullptr, 0, row.replyLength,
                                                    row.waitMs, row.tries));
}

// A reply that names an entry or chunk still awaited counts whenever it
// arrives, though the exchange it arrived in asked for something else.
void CRemoteDevice::takeLateReply(const std::vector<std::uint8_t> &frame)
{
    if (frame.empty())
        return;
    const ProtocolTable::ReplyRow *row = ProtocolTable::replyRow(frame[0]);
    const int dataBytes = int(frame.size()) - 1;
    if (!row || row->echoedBytes == 0 || dataBytes < std::max<int>(row->replyBytes, row->echoedBytes)
        || dataBytes > int(DeviceMessage::MaxData))
        return;
    const std::uint8_t *data = frame.data() + 1;
    if (!m_awaited.answer(frame[0], data, row->echoedBytes))
        return;
    auto late = DeviceMessage::create(frame[0], m_model.deviceId(), data, row->echoedBytes,
                                      std::uint8_t(dataBytes), 0, 1);
    late->replyEchoes = row->echoedBytes;
    // Not the request that begins a read, whatever it names.
    late->retry = 1;
    std::copy(data, data + dataBytes, late->replyData.begin());
    late->replyCommand = frame[0];
    late->byteIndex = std::uint8_t(dataBytes);
    late->rxState = RxState::Complete;
    handleReply(*late);
}

// The flows wait for what they asked for, so a read that heard nothing at
// all goes again at once, listening longer each time, while it is still
// awaited.
void CRemoteDevice::repostSilentRead(const DeviceMessage &m)
{
    if (m.replyEchoes == 0 || m.retry >= SilentReadReposts
        || !m_awaited.isAwaited(m.command, m.data.data(), m.replyEchoes))
        return;
    IPROTOCOL *protocol = m_protocol.load();
    if (!protocol)
        return;
    const int asks = m_awaited.ask(m.command, m.data.data(), m.replyEchoes);
    auto again = DeviceMessage::create(m.command, m.unitId, m.data.data(), m.dataLength, m.replyLength,
                                       waitOfAsk(tableWaitMs(m.command), asks), m.tries);
    again->replyEchoes = m.replyEchoes;
    again->retry = std::uint8_t(m.retry + 1);
    // A full queue refuses it: the flow's own patience asks again.
    protocol->postMessage(std::move(again));
}
