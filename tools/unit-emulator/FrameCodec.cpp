/*
 * Wraps a command and its data into a complete frame. Requests and replies share one layout and
 * one builder, and differ only in the start and end bytes handed to it.
 */
#include "FrameCodec.h"

namespace unitemu {
namespace frame {

namespace {

Bytes build(const std::uint8_t (&start)[4], const std::uint8_t (&end)[3], std::uint8_t command,
            const Bytes &data)
{
    const std::size_t length = data.size() > 255 ? 255 : data.size();
    const Bytes body(data.begin(), data.begin() + static_cast<long>(length));
    Bytes out(start, start + 4);
    out.push_back(kAddress);
    out.push_back(command);
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), body.begin(), body.end());
    // Summed over the cut body, so the length in the sum agrees with the length byte sent. Command
    // 5 with the single data byte 200 gives 1 + 5 + 1 + 200 = 207, and 207 & 0x7F = 79.
    out.push_back(checksum(command, body));
    out.insert(out.end(), end, end + 3);
    return out;
}

} // namespace

std::uint8_t checksum(std::uint8_t command, const Bytes &data)
{
    unsigned sum = kAddress + command + static_cast<unsigned>(data.size() & 0xFF);
    for (std::uint8_t b : data)
        sum += b;
    return static_cast<std::uint8_t>(sum & 0x7F);
}

Bytes buildRequest(std::uint8_t command, const Bytes &data)
{
    return build(kRequestStart, kRequestEnd, command, data);
}

Bytes buildReply(std::uint8_t command, const Bytes &data)
{
    return build(kReplyStart, kReplyEnd, command, data);
}

} // namespace frame
} // namespace unitemu
