#pragma once

#include <cstdint>

struct DeviceMessage;

// The receiver of reply frames:
// 44 55 66 0A 01, command, length, data, checksum, 11 22 33.
// Works on the message's rxState, checksum, byteIndex, replyCommand and
// replyData. The length byte only tells whether data follow; then exactly
// replyLength bytes are collected (one when replyLength is 0). A state
// waiting for a marker stays put on any other byte, so noise between the
// markers does not restart the frame.
class ReplyParser
{
public:
    enum State : std::int32_t {
        Hunt = 0,           // waiting for 0x44
        Head2 = 3,          // waiting for 0x55
        Head3 = 4,          // waiting for 0x66
        Separator = 5,      // waiting for 0x0A
        Address = 6,        // waiting for 0x01
        Command = 7,
        Length = 8,
        Data = 9,
        Checksum = 10,      // waiting for a byte equal to the checksum
        Tail1 = 11,         // waiting for 0x11
        Tail2 = 12,         // waiting for 0x22
        Tail3 = 13,         // waiting for 0x33
        Complete = 14,
    };

    static void feed(DeviceMessage &m, std::uint8_t b);
};
