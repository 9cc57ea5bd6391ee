#pragma once

#include <cstdint>

struct DeviceMessage;

// The receiver of reply frames:
// 44 55 66 0A 01, command, length, data, checksum, 11 22 33.
// A frame counts only as a whole: the bytes gather in the message's receive
// buffer and reach replyData once the checksum and the end marker are right.
// Its length byte says how many data bytes it carries; a reply to the
// request's command must carry the length the request expects (a request
// expecting none also takes a one-byte acknowledgement), a frame of another
// command a length that command's replies carry. A whole frame of another
// command, or one that names another program or chunk than the request
// asked for (replyEchoes), answers nothing of the request: it is counted in
// strayReplies and kept in otherFrames, for a listener that still awaits it;
// one of the request's command that names what no request could ask for
// also marks the message garbled.
// A frame that turns out wrong (a byte off the markers, a length that does
// not fit, a bad checksum) is thrown away and the bytes after its first are
// searched again for a header; a whole answer to the request that begins at
// a header inside a frame still gathering ends that one, while a whole frame
// of anything else there is taken as its data. So a cut frame followed by
// the whole one, or noise holding a false header, never hides the real
// reply, and a reply whose data looks like a frame is not cut.
class ReplyParser
{
public:
    // rxState after each byte: what the frame at the front of the buffer
    // waits for next.
    enum State : std::int32_t {
        Hunt = 0,           // waiting for 0x44
        Head2 = 3,          // waiting for 0x55
        Head3 = 4,          // waiting for 0x66
        Separator = 5,      // waiting for 0x0A
        Address = 6,        // waiting for 0x01
        Command = 7,
        Length = 8,
        Data = 9,
        Checksum = 10,
        Tail1 = 11,         // waiting for 0x11
        Tail2 = 12,         // waiting for 0x22
        Tail3 = 13,         // waiting for 0x33; checksum already right
        Complete = 14,
    };

    static void feed(DeviceMessage &m, std::uint8_t b);
    // Forgets whatever was gathered; the next byte starts a hunt.
    static void reset(DeviceMessage &m);
    // A frame of the request's command that lacks only its final 0x33 is
    // taken as complete; false when the buffer holds no such frame.
    static bool acceptWithoutLastByte(DeviceMessage &m);
};
