#pragma once

#include <cstdint>

// One PEQ band as the unit and the program image carry it: 16-bit frequency
// step, 16-bit gain step (both low byte first), Q step, then the type in bits
// 0 to 3 with the bypass flag in bit 4.
struct PeqBandBytes
{
    static constexpr int Size = 6;
    static constexpr std::uint8_t TypeMask = 0x0F;
    static constexpr std::uint8_t BypassBit = 0x10;

    std::uint8_t bytes[Size] = {};

    static PeqBandBytes fromBytes(const std::uint8_t *src)
    {
        PeqBandBytes band;
        for (int i = 0; i < Size; ++i)
            band.bytes[i] = src[i];
        return band;
    }

    static PeqBandBytes make(int frequency, int gain, int q, int type, bool bypass)
    {
        PeqBandBytes band;
        band.bytes[0] = std::uint8_t(frequency & 0xFF);
        band.bytes[1] = std::uint8_t((frequency >> 8) & 0xFF);
        band.bytes[2] = std::uint8_t(gain & 0xFF);
        band.bytes[3] = std::uint8_t((gain >> 8) & 0xFF);
        band.bytes[4] = std::uint8_t(q);
        band.bytes[5] = std::uint8_t((type & TypeMask) | (bypass ? BypassBit : 0));
        return band;
    }

    int frequency() const { return bytes[0] | (bytes[1] << 8); }
    int gain() const { return bytes[2] | (bytes[3] << 8); }
    int q() const { return bytes[4]; }
    int typeByte() const { return bytes[5]; }
    int type() const { return bytes[5] & TypeMask; }
    bool bypass() const { return (bytes[5] & BypassBit) != 0; }

    // The two words of the packed band operations: frequency step in the low
    // and gain in the high half; Q step in the low byte and the type byte above.
    int freqGain() const { return frequency() | (gain() << 16); }
    int qType() const { return q() | (typeByte() << 8); }
};
