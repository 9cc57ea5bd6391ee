#pragma once
// The unit's side of the wire format: frames it receives and frames it sends.
#include <cstdint>
#include <vector>

namespace unitemu {

using Bytes = std::vector<std::uint8_t>;

namespace frame {

constexpr std::uint8_t kAddress = 0x01;
// A request starts with these and ends with the reply's start bytes.
constexpr std::uint8_t kRequestStart[4] = {0x11, 0x22, 0x33, 0x0A};
constexpr std::uint8_t kRequestEnd[3] = {0x44, 0x55, 0x66};
// A reply is the mirror image.
constexpr std::uint8_t kReplyStart[4] = {0x44, 0x55, 0x66, 0x0A};
constexpr std::uint8_t kReplyEnd[3] = {0x11, 0x22, 0x33};
// Start bytes, address, command, length, checksum and end bytes.
constexpr std::size_t kOverhead = 11;

// (address + command + length + data) & 0x7F; the address counts as 1.
std::uint8_t checksum(std::uint8_t command, const Bytes &data);

// Frames longer than 255 data bytes cannot be expressed: data is cut to 255.
Bytes buildRequest(std::uint8_t command, const Bytes &data);
Bytes buildReply(std::uint8_t command, const Bytes &data);

} // namespace frame
} // namespace unitemu
