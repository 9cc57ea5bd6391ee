#include "ReplyParser.h"

#include "DeviceMessage.h"

namespace {

// Marker states: the byte that moves each one on.
struct Marker
{
    ReplyParser::State state;
    std::uint8_t byte;
    ReplyParser::State next;
    bool restartSum;
};

constexpr Marker markers[] = {
    {ReplyParser::Hunt, 0x44, ReplyParser::Head2, true},
    {ReplyParser::Head2, 0x55, ReplyParser::Head3, true},
    {ReplyParser::Head3, 0x66, ReplyParser::Separator, true},
    {ReplyParser::Separator, 0x0A, ReplyParser::Address, false},
    {ReplyParser::Tail1, 0x11, ReplyParser::Tail2, false},
    {ReplyParser::Tail2, 0x22, ReplyParser::Tail3, false},
    {ReplyParser::Tail3, 0x33, ReplyParser::Complete, false},
};

} // namespace

void ReplyParser::feed(DeviceMessage &m, std::uint8_t b)
{
    for (const Marker &mk : markers) {
        if (m.rxState != mk.state)
            continue;
        if (b == mk.byte) {
            if (mk.restartSum) {
                m.byteIndex = 0;
                m.checksum = 0;
            }
            m.rxState = mk.next;
        }
        return;
    }

    switch (m.rxState) {
    case Address:
        if (b == 0x01) {
            m.checksum += 1;
            m.rxState = Command;
        }
        break;
    case Command:
        m.checksum += b;
        m.replyCommand = b;
        m.rxState = Length;
        break;
    case Length:
        m.checksum += b;
        m.byteIndex = 0;
        m.rxState = b != 0 ? Data : Checksum;
        break;
    case Data:
        m.checksum += b;
        // byteIndex is one byte wide and the buffer holds 256, so this stays inside.
        m.replyData[m.byteIndex] = b;
        ++m.byteIndex;
        if (m.byteIndex >= m.replyLength)
            m.rxState = Checksum;
        break;
    case Checksum:
        m.checksum &= 0x7F;
        if (b == m.checksum)
            m.rxState = Tail1;
        break;
    default:
        // Complete or a state the receiver never uses: start over.
        m.rxState = Hunt;
        break;
    }
}
