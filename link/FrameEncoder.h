#pragma once

#include <cstdint>
#include <vector>

struct DeviceMessage;

// Builds the frame of a request:
// 11 22 33 0A 01, command, length, data, checksum, 44 55 66.
class FrameEncoder
{
public:
    static constexpr std::uint8_t Address = 0x01;
    static constexpr std::uint8_t Separator = 0x0A;
    static constexpr std::uint8_t RequestHead[3] = {0x11, 0x22, 0x33};
    static constexpr std::uint8_t RequestTail[3] = {0x44, 0x55, 0x66};

    // (address + command + length + data) & 0x7F, the address counting as 1.
    static std::uint8_t checksum(std::uint8_t command, std::uint8_t length, const std::uint8_t *data);
    static std::vector<std::uint8_t> encode(const DeviceMessage &m);
};
