/*
 * Turns the setters' calls into protocol messages and hands them to the protocol's queue. Setters
 * for filters, bands and the EQ switch change the model first, then send; the other senders here
 * only post. Messages go through post(), which lays out the bytes by the command's row in the
 * table, picks the wait, stamps the message for the sent ledger and raises the busy count. A
 * result of true or 1 means queued or nothing due, not that the unit has answered: replies come
 * back later through onProtocolEvent.
 */
#include "CRemoteDevice.h"

#include "ChannelIndex.h"
#include "DeviceMessage.h"
#include "IPROTOCOL.h"
#include "SentLedger.h"

#include <algorithm>

using ProtocolTable::Field;
using ProtocolTable::Send;

namespace {

// Busy count the model shows while a message is on its way.
constexpr unsigned char BusyWhileSending = 100;

// The messages a filter setter sends, by channel; Count: nothing is sent.
struct FilterRoute
{
    Send highPass;
    Send lowPass;
};

// Indexed by channel number, so the rows must stay in ChannelIndex order. A new channel needs its
// own row: one left out would be zero-filled, which is not the Send::Count that sendFilter takes
// as nothing to send.
constexpr FilterRoute filterRoutes[ChannelIndex::Count] = {
    {Send::MicHighPass, Send::MicLowPass},
    {Send::MusicHighPass, Send::MusicLowPass},
    {Send::SubHighPass, Send::SubLowPass},
    {Send::CentreHighPass, Send::CentreLowPass},
    {Send::SurroundHighPass, Send::SurroundLowPass},
    {Send::Count, Send::Count},
};

} // namespace

// Arguments and block bytes are consumed in the order of the row's segments. Arguments the caller
// leaves out go as 0. The offline and no-protocol exits come before anything is stamped or counted
// as asked.
bool CRemoteDevice::post(Send send, std::initializer_list<int> args, const unsigned char *block,
                         int rawCommand, int rawLength)
{
    const ProtocolTable::SendRow &row = ProtocolTable::sendRow(send);
    if (row.online == ProtocolTable::Online::Required && !m_model.isOnline())
        return false;
    // Loaded once, so that the check and the later postMessage use the same pointer.
    IPROTOCOL *protocol = m_protocol.load();
    if (!protocol)
        return false;

    std::array<std::uint8_t, DeviceMessage::MaxData> data{};
    int n = 0;
    const int *arg = args.begin();
    auto nextArg = [&]() { return arg != args.end() ? *arg++ : 0; };
    const unsigned char *src = block;
    // Without a block the position still advances, and the bytes stay zero from the array's
    // initialisation, so the message keeps its length. The source pointer moves on too: a second
    // block segment continues where the first ended.
    auto copyBlock = [&](int count) {
        count = std::min(count, int(data.size()) - 1 - n);
        if (src && count > 0) {
            std::copy(src, src + count, data.begin() + n);
            src += count;
        }
        n += std::max(count, 0);
    };

    // For example, a layout of one Arg and one Word with the arguments {2, 300} gives the bytes 02
    // 2C 01, the word's low byte first.
    for (const ProtocolTable::Segment &s : row.layout) {
        if (s.field == Field::End)
            break;
        switch (s.field) {
        case Field::End:
            break;
        case Field::Const:
            // Here count is the byte to send itself, not a number of repetitions.
            data[n++] = s.count;
            break;
        case Field::Arg:
            for (int i = 0; i < s.count; ++i)
                data[n++] = std::uint8_t(nextArg() & 0xFF);
            break;
        case Field::Word:
            for (int i = 0; i < s.count; ++i) {
                const int v = nextArg();
                data[n++] = std::uint8_t(v & 0xFF);
                data[n++] = std::uint8_t((v >> 8) & 0xFF);
            }
            break;
        case Field::Block:
            copyBlock(s.count);
            break;
        case Field::Fill:
            for (int i = 0; i < s.count; ++i)
                data[n++] = 0xFF;
            break;
        case Field::Zero:
            n += s.count;
            break;
        case Field::Rest:
            copyBlock(std::clamp(rawLength, 0, int(data.size()) - 1));
            break;
        }
    }

    // The first argument can select the row's slower wait; a negative slowArg turns that off, so
    // the -1 of an empty list never matches.
    const int first = args.size() ? *args.begin() : -1;
    const std::uint32_t waitMs = (row.slowArg >= 0 && first == row.slowArg) ? row.slowWaitMs : row.waitMs;
    const std::uint8_t command = send == Send::Raw ? std::uint8_t(rawCommand & 0xFF) : row.command;

    std::unique_ptr<DeviceMessage> m = DeviceMessage::create(command, m_model.deviceId(), data.data(),
                                                             std::size_t(n), row.replyLength, waitMs, row.tries);
    const ProtocolTable::ReplyRow *reply = ProtocolTable::replyRow(command);
    if (reply)
        m->replyEchoes = reply->echoedBytes;
    // Asking again for something still unanswered listens longer. With a first wait of 200 ms the
    // requests wait 200, 400, 600 and then 600 again, as waitOfAsk stops at LongestWaitSteps.
    // Reads are told apart by the bytes their reply echoes, confirmed writes by the row's
    // namedBytes; a stored reply ends the count.
    if (m->replyEchoes > 0 && m->replyLength > 0)
        m->waitMs = waitOfAsk(waitMs, m_awaited.ask(command, m->data.data(), m->replyEchoes));
    else if (reply && reply->namedBytes > 0 && send != Send::Raw)
        m->waitMs = waitOfAsk(waitMs, m_awaited.ask(command, m->data.data(), reply->namedBytes));
    // Stamped before the move gives the message away. onProtocolEvent reports this number back to
    // the ledger when the exchange finishes, and dropQueue reports the dropped ones.
    m->sequence = m_model.sentLedger().stamp();
    const bool queued = protocol->postMessage(std::move(m));
    // handleReply and endSession set it back to 0.
    m_model.setBusyCount(BusyWhileSending);
    return queued;
}

// Filters: the model first (it stores and refreshes), then the unit gets
// what the model now holds. The sub alone carries the 16-bit step and the
// filter's type; the others take the low byte of the value.
bool CRemoteDevice::sendFilter(int ch, bool highPass)
{
    // Must precede the table lookup. True here, as for a route of Send::Count, says that no
    // message was due.
    if (!ChannelIndex::isValid(ch))
        return true;
    const FilterRoute &route = filterRoutes[ch];
    const Send send = highPass ? route.highPass : route.lowPass;
    if (send == Send::Count)
        return true;
    const int freq = highPass ? m_model.highPassFreq(ch) : m_model.lowPassFreq(ch);
    if (ch == ChannelIndex::Sub)
        return post(send, {freq, highPass ? m_model.highPassType(ch) : m_model.lowPassType(ch)});
    return post(send, {freq});
}

bool CRemoteDevice::setHighPassFreq(int ch, int step)
{
    m_model.setHighPassFreq(ch, step);
    return sendFilter(ch, true);
}

bool CRemoteDevice::setHighPassType(int ch, int type)
{
    m_model.setHighPassType(ch, type);
    // For the other channels the type stays in the model alone, since their message carries only
    // the frequency.
    if (ch == ChannelIndex::Sub)
        return sendFilter(ch, true);
    return true;
}

bool CRemoteDevice::setLowPassFreq(int ch, int step)
{
    m_model.setLowPassFreq(ch, step);
    return sendFilter(ch, false);
}

bool CRemoteDevice::setLowPassType(int ch, int type)
{
    m_model.setLowPassType(ch, type);
    if (ch == ChannelIndex::Sub)
        return sendFilter(ch, false);
    return true;
}

// Bands: the unit receives the band as the model keeps it after its clamps.
int CRemoteDevice::sendBandAsHeld(int ch, int band)
{
    return sendPeqBand(ch, band, m_model.peqBandRecord(ch, band));
}

bool CRemoteDevice::setPeqFreq(int ch, int band, int step)
{
    m_model.setPeqFreq(ch, band, step);
    return sendBandAsHeld(ch, band);
}

bool CRemoteDevice::setPeqGain(int ch, int band, int gain, unsigned char geq)
{
    m_model.setPeqGain(ch, band, gain, geq);
    // With geq set the gain is only stored in the model, and true means nothing was due.
    if (geq == 0)
        return sendBandAsHeld(ch, band);
    return true;
}

bool CRemoteDevice::setGeqGain(int ch, int band, int gain)
{
    m_model.setGeqGain(ch, band, gain);
    // Sends the gain as passed in, not read back from the model as the PEQ setters do.
    return sendGeqGain(ch, band, gain);
}

bool CRemoteDevice::setPeqQ(int ch, int band, unsigned char q)
{
    m_model.setPeqQ(ch, band, q);
    return sendBandAsHeld(ch, band);
}

bool CRemoteDevice::setPeqType(int ch, int band, unsigned char type)
{
    m_model.setPeqType(ch, band, type);
    return sendBandAsHeld(ch, band);
}

bool CRemoteDevice::setPeqBypass(int ch, int band, unsigned char on)
{
    m_model.setPeqBypass(ch, band, on);
    return sendBandAsHeld(ch, band);
}

// Sends its own arguments, not what the model kept of them.
bool CRemoteDevice::setPeqBandPacked(int ch, int band, int freqGain, int qType)
{
    m_model.setPeqBandPacked(ch, band, freqGain, qType);
    // Low byte first: freqGain 0x01020304 goes as 04 03 02 01, and qType 0x0506 as 06 05. Only the
    // low 16 bits of qType are sent.
    const std::uint8_t bytes[PeqBandBytes::Size] = {
        std::uint8_t(freqGain & 0xFF),         std::uint8_t((freqGain >> 8) & 0xFF),
        std::uint8_t((freqGain >> 16) & 0xFF), std::uint8_t((freqGain >> 24) & 0xFF),
        std::uint8_t(qType & 0xFF),            std::uint8_t((qType >> 8) & 0xFF),
    };
    return sendPeqBand(ch, band, PeqBandBytes::fromBytes(bytes));
}

int CRemoteDevice::resendPeqBandC(int ch, int band, int, int, int)
{
    return sendBandAsHeld(ch, band);
}

// The switch changes the model even while offline.
int CRemoteDevice::setEqSwitch(int kind, int ch, unsigned char on)
{
    if (kind == 0)
        m_model.setEqBypass(ch, on);
    else
        m_model.setEqMode(ch, on);
    return post(Send::EqSwitch, {kind, ch, on});
}

// Senders that only post: one row of the command table each.

#define VD_POSTED(name, params, args) int CRemoteDevice::name params { return post args; }
#include "PostedSends.inc"
#undef VD_POSTED
int CRemoteDevice::setSetupByte(int index, int value) { return post(Send::SetupByte, {index, value}); }
// The row's layout decides how many bytes are read from src, so src must hold that many; the same
// goes for the two table writers below.
int CRemoteDevice::setSetupBlock(const unsigned char *src) { return post(Send::SetupBlockWrite, {}, src); }
int CRemoteDevice::setIrKeyTable(const unsigned char *src) { return post(Send::IrTableWrite, {}, src); }
int CRemoteDevice::setRs232Table(const unsigned char *src) { return post(Send::Rs232TableWrite, {}, src); }

// Eight requests in one go, chunks 0 to 7. The reply handler starts the
// program's read afresh when the request for chunk 0 is done, so only a
// whole read replaces the model's copy.
int CRemoteDevice::readProgramFromDevice(int prog, int)
{
    if (!m_model.isOnline() || !m_protocol.load())
        return 0;
    int posted = 0;
    for (int chunk = 0; chunk < ProtocolTable::ChunksPerProgram; ++chunk)
        posted += post(Send::ProgramChunkRead, {prog, chunk});
    // 1 as soon as one request was queued. If others were refused, the read stays short of a chunk
    // and the model's copy is left as it was.
    return posted > 0;
}
