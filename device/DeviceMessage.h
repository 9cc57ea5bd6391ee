#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Receive states of a reply that callers look at.
namespace RxState {
enum : std::int32_t { Idle = 0, Complete = 14 };
}

// One exchange with the unit: the request a sender fills in, and the reply
// the protocol fills in. Created zeroed; travels as std::unique_ptr: the
// sender hands it to IPROTOCOL::postMessage, the protocol hands it to its
// listeners, and the listener that consumes it takes it over (or leaves it
// for the protocol to free).
struct DeviceMessage
{
    static constexpr std::size_t MaxData = 256;
    // Header, command, length, 255 data bytes, checksum, end marker.
    static constexpr std::size_t MaxReplyFrame = 5 + 2 + 255 + 1 + 3;

    std::uint8_t command = 0;
    std::uint8_t unitId = 0;       // the model's device id; not transmitted
    std::uint8_t dataLength = 0;   // request data bytes sent, 0..255
    std::array<std::uint8_t, MaxData> data{};
    std::int32_t checksum = 0;     // running sum while writing or parsing
    std::uint8_t replyCommand = 0; // command byte of the reply frame
    std::uint8_t tries = 0;        // write attempts, 1 or 2
    std::uint8_t byteIndex = 0;    // data bytes written, then received
    std::uint8_t replyLength = 0;  // reply data bytes to collect
    // Leading reply data bytes that repeat the request's (what a read asked
    // for); a reply naming something else answers an earlier request.
    std::uint8_t replyEchoes = 0;
    std::array<std::uint8_t, MaxData> replyData{};
    std::int32_t rxState = RxState::Idle;
    std::uint32_t waitMs = 0;      // reply wait of this command
    std::uint8_t error = 0;        // 1: frame never written or no complete reply
    std::uint8_t strayReplies = 0; // whole replies to another command, dropped as noise
    // Reply bytes gathered until they make a whole frame (the parser's own).
    std::array<std::uint8_t, MaxReplyFrame> rxBuffer{};
    std::uint16_t rxCount = 0;
    bool lineLost = false;         // the port was found gone by the end of its exchange
    // A whole frame of the request's own command came that no request could
    // have asked for (it names what the model cannot hold): a garbled
    // answer, which ends the exchange as one that heard nothing.
    bool garbled = false;
    // 0 for a request's first post, then one more for each time it is posted
    // again because its read went unanswered.
    std::uint8_t retry = 0;
    // The proxy's number of the request (SentLedger); 0 for one it did not post.
    std::uint32_t sequence = 0;
    // Whole frames heard during the exchange that answer nothing of this
    // request, each its command byte then its data: late answers to earlier
    // reads, mostly, which the listener may still take.
    std::vector<std::vector<std::uint8_t>> otherFrames;

    bool isComplete() const { return error == 0 && rxState == RxState::Complete; }

    // A request ready to post. Data beyond 255 bytes is cut off.
    static std::unique_ptr<DeviceMessage> create(std::uint8_t command, std::uint8_t unitId,
                                                 const std::uint8_t *bytes, std::size_t length,
                                                 std::uint8_t replyLength, std::uint32_t waitMs,
                                                 std::uint8_t tries)
    {
        auto m = std::make_unique<DeviceMessage>();
        m->command = command;
        m->unitId = unitId;
        const std::size_t n = std::min<std::size_t>(length, MaxData - 1);
        m->dataLength = static_cast<std::uint8_t>(n);
        if (bytes && n)
            std::copy(bytes, bytes + n, m->data.begin());
        m->replyLength = replyLength;
        m->waitMs = waitMs;
        m->tries = tries;
        return m;
    }
};
