/*
 * Turns a message into the bytes of its request frame, with the checksum taken over the same
 * command, length and data that are written out.
 */
#include "FrameEncoder.h"

#include "DeviceMessage.h"

std::uint8_t FrameEncoder::checksum(std::uint8_t command, std::uint8_t length, const std::uint8_t *data)
{
    unsigned sum = Address + command + length;
    for (unsigned i = 0; i < length; ++i)
        sum += data[i];
    // Command 0x10 with the one data byte 0x7F sums to 0x91 and gives 0x11.
    return static_cast<std::uint8_t>(sum & 0x7F);
}

std::vector<std::uint8_t> FrameEncoder::encode(const DeviceMessage &m)
{
    std::vector<std::uint8_t> frame;
    // Eleven bytes surround the data: seven before it, the checksum and three after.
    frame.reserve(m.dataLength + 11u);
    frame.insert(frame.end(), std::begin(RequestHead), std::end(RequestHead));
    frame.push_back(Separator);
    frame.push_back(Address);
    frame.push_back(m.command);
    frame.push_back(m.dataLength);
    frame.insert(frame.end(), m.data.begin(), m.data.begin() + m.dataLength);
    frame.push_back(checksum(m.command, m.dataLength, m.data.data()));
    frame.insert(frame.end(), std::begin(RequestTail), std::end(RequestTail));
    return frame;
}
