#include "ReplyParser.h"

#include "DeviceMessage.h"
#include "ProtocolCommandTable.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace {

constexpr std::uint8_t header[] = {0x44, 0x55, 0x66, 0x0A, 0x01};
constexpr std::uint8_t trailer[] = {0x11, 0x22, 0x33};
constexpr int HeaderBytes = 5;
constexpr int TrailerBytes = 3;
// Offsets in a frame.
constexpr int CommandAt = 5;
constexpr int LengthAt = 6;
constexpr int DataAt = 7;
// Frames of other requests kept for the listener; more in one exchange are noise.
constexpr std::size_t KeptOtherFrames = 16;

constexpr ReplyParser::State headerStates[] = {ReplyParser::Hunt, ReplyParser::Head2, ReplyParser::Head3,
                                               ReplyParser::Separator, ReplyParser::Address};

enum class Verdict { Partial, Whole, Broken };

struct Look
{
    Verdict verdict = Verdict::Partial;
    ReplyParser::State state = ReplyParser::Hunt;
    int frameBytes = 0; // of a whole frame
};

bool lengthFits(std::uint8_t expected, std::uint8_t length)
{
    return length == expected || (expected == 0 && length == 1);
}

// The lengths a reply of each command may carry, from the command table; a
// command the table does not know may carry any.
class ReplyLengths
{
public:
    ReplyLengths()
    {
        const ProtocolTable::SendRow *rows = ProtocolTable::sendRows();
        for (int i = 0; i < ProtocolTable::sendRowCount(); ++i) {
            const ProtocolTable::SendRow &row = rows[i];
            if (row.send == ProtocolTable::Send::Raw)
                continue; // any command byte, so it says nothing of one
            std::bitset<256> &fits = m_fits[row.command];
            m_known.set(row.command);
            for (int length = 0; length < 256; ++length)
                if (lengthFits(row.replyLength, std::uint8_t(length)))
                    fits.set(std::size_t(length));
        }
    }

    bool fits(std::uint8_t command, std::uint8_t length) const
    {
        return !m_known.test(command) || m_fits[command].test(length);
    }

private:
    std::bitset<256> m_known;
    std::array<std::bitset<256>, 256> m_fits{};
};

// A frame's length byte must be one its command's replies carry; for the
// request's own command, the length the request expects.
bool lengthFits(const DeviceMessage &m, std::uint8_t command, std::uint8_t length)
{
    static const ReplyLengths lengths;
    return command == m.command ? lengthFits(m.replyLength, length) : lengths.fits(command, length);
}

std::uint8_t frameChecksum(const std::uint8_t *f, int length)
{
    unsigned sum = 1u + f[CommandAt] + f[LengthAt];
    for (int i = 0; i < length; ++i)
        sum += f[DataAt + i];
    return std::uint8_t(sum & 0x7F);
}

// What the bytes of the buffer from `from` on are so far.
Look judge(const DeviceMessage &m, int from = 0)
{
    const std::uint8_t *f = m.rxBuffer.data() + from;
    const int n = m.rxCount - from;
    for (int i = 0; i < std::min(n, HeaderBytes); ++i)
        if (f[i] != header[i])
            return {Verdict::Broken};
    if (n < HeaderBytes)
        return {Verdict::Partial, headerStates[n]};
    if (n == CommandAt)
        return {Verdict::Partial, ReplyParser::Command};
    if (n == LengthAt)
        return {Verdict::Partial, ReplyParser::Length};
    const int length = f[LengthAt];
    if (!lengthFits(m, f[CommandAt], std::uint8_t(length)))
        return {Verdict::Broken};
    const int sumAt = DataAt + length;
    if (n < sumAt)
        return {Verdict::Partial, ReplyParser::Data};
    if (n == sumAt)
        return {Verdict::Partial, ReplyParser::Checksum};
    if (f[sumAt] != frameChecksum(f, length))
        return {Verdict::Broken};
    const int tail = std::min(n - sumAt - 1, TrailerBytes);
    for (int t = 0; t < tail; ++t)
        if (f[sumAt + 1 + t] != trailer[t])
            return {Verdict::Broken};
    if (tail < TrailerBytes)
        return {Verdict::Partial, ReplyParser::State(ReplyParser::Tail1 + tail)};
    return {Verdict::Whole, ReplyParser::Complete, sumAt + 1 + TrailerBytes};
}

// Whether the whole frame at `from` answers m's request: its command, and
// whatever the request asked for repeated at the start of its data.
bool answersRequest(const DeviceMessage &m, int from = 0)
{
    const std::uint8_t *f = m.rxBuffer.data() + from;
    if (f[CommandAt] != m.command)
        return false;
    const int echoes = std::min<int>({m.replyEchoes, f[LengthAt], m.dataLength});
    return std::equal(f + DataAt, f + DataAt + echoes, m.data.begin());
}

// Whether the whole frame at the front is of the request's command yet names
// what no request could ask for: indexes beyond what the model holds.
bool beyondAnyRequest(const DeviceMessage &m)
{
    const std::uint8_t *f = m.rxBuffer.data();
    const ProtocolTable::ReplyRow *row = ProtocolTable::replyRow(m.command);
    if (f[CommandAt] != m.command || !row)
        return false;
    const int length = f[LengthAt];
    const std::uint8_t *data = f + DataAt;
    return (row->r0Max >= 0 && length > 0 && data[0] > row->r0Max)
        || (row->r1Max >= 0 && length > 1 && data[1] > row->r1Max);
}

// Drops the first count bytes of the buffer.
void dropFront(DeviceMessage &m, int count)
{
    count = std::min(count, int(m.rxCount));
    std::copy(m.rxBuffer.begin() + count, m.rxBuffer.begin() + m.rxCount, m.rxBuffer.begin());
    m.rxCount = std::uint16_t(m.rxCount - count);
}

// Where a whole frame that answers the request begins at a header after the
// front one, which then was none: its length byte promised bytes that the
// answer filled. A whole frame of anything else may be data of the front
// one (a program image can hold any bytes), so it takes nothing from it.
// 0 when there is none.
int laterAnswer(const DeviceMessage &m)
{
    const auto begin = m.rxBuffer.begin();
    const auto end = begin + m.rxCount;
    for (auto at = std::search(begin + 1, end, std::begin(header), std::end(header)); at != end;
         at = std::search(at + 1, end, std::begin(header), std::end(header))) {
        const int from = int(at - begin);
        if (judge(m, from).verdict == Verdict::Whole && answersRequest(m, from))
            return from;
    }
    return 0;
}

// Keeps the whole frame at the front, which answers something else, for the
// listener.
void keepOther(DeviceMessage &m)
{
    if (m.otherFrames.size() >= KeptOtherFrames)
        return;
    const std::uint8_t *f = m.rxBuffer.data();
    std::vector<std::uint8_t> frame(f + CommandAt, f + DataAt + f[LengthAt]);
    frame.erase(frame.begin() + 1); // the length byte: the size says it
    m.otherFrames.push_back(std::move(frame));
}

// The frame at the front was none: look again from the next 0x44.
void resynchronise(DeviceMessage &m)
{
    const auto begin = m.rxBuffer.begin();
    const auto next = std::find(begin + 1, begin + m.rxCount, header[0]);
    dropFront(m, int(next - begin));
}

void take(DeviceMessage &m, int length)
{
    const std::uint8_t *f = m.rxBuffer.data();
    std::copy(f + DataAt, f + DataAt + length, m.replyData.begin());
    m.replyCommand = f[CommandAt];
    m.byteIndex = std::uint8_t(length);
    m.checksum = frameChecksum(f, length);
    m.rxState = ReplyParser::Complete;
    // Whatever follows the reply answers nothing of this request.
    m.rxCount = 0;
}

} // namespace

void ReplyParser::reset(DeviceMessage &m)
{
    m.rxState = Hunt;
    m.rxCount = 0;
    m.byteIndex = 0;
    m.checksum = 0;
}

void ReplyParser::feed(DeviceMessage &m, std::uint8_t b)
{
    if (m.rxState == Complete)
        reset(m);
    if (m.rxCount >= m.rxBuffer.size())
        resynchronise(m);
    m.rxBuffer[m.rxCount++] = b;
    for (;;) {
        const Look look = judge(m);
        switch (look.verdict) {
        case Verdict::Partial:
            if (const int later = laterAnswer(m)) {
                dropFront(m, later);
                break;
            }
            m.rxState = look.state;
            if (m.rxCount > CommandAt)
                m.replyCommand = m.rxBuffer[CommandAt];
            m.byteIndex = std::uint8_t(std::clamp(int(m.rxCount) - DataAt, 0, m.rxCount > LengthAt ? int(m.rxBuffer[LengthAt]) : 0));
            return;
        case Verdict::Whole:
            if (answersRequest(m)) {
                take(m, m.rxBuffer[LengthAt]);
                return;
            }
            // A late answer to an earlier request, or noise that framed up.
            if (beyondAnyRequest(m))
                m.garbled = true;
            if (m.strayReplies < 0xFF)
                ++m.strayReplies;
            keepOther(m);
            dropFront(m, look.frameBytes);
            break;
        case Verdict::Broken:
            resynchronise(m);
            break;
        }
    }
}

bool ReplyParser::acceptWithoutLastByte(DeviceMessage &m)
{
    if (m.rxState != Tail3 || m.rxCount <= LengthAt || m.rxBuffer[CommandAt] != m.command)
        return false;
    take(m, m.rxBuffer[LengthAt]);
    return true;
}
