#pragma once

#include "PeqBandBytes.h"
#include "ProgramImageLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// One program as the unit stores it: 512 bytes, moved as eight chunks of 64.
// A plain value; every read and write of a field goes through the byte map
// in ProgramImageLayout.h, so no caller needs to know an offset.
//
// Reads with an index that names nothing (channel, band, chunk) give a zero
// value; writes with such an index, or with a value that does not fit the
// field, change nothing and return false.
class ProgramImage
{
public:
    using Field = ProgramImageLayout::Field;
    using SetField = ProgramImageLayout::SetField;
    using ProgramSet = ProgramImageLayout::ProgramSet;

    static constexpr int Size = ProgramImageLayout::ImageSize;
    static constexpr int ChunkSize = ProgramImageLayout::ChunkSize;
    static constexpr int ChunkCount = ProgramImageLayout::ChunkCount;
    using Bytes = std::array<std::uint8_t, Size>;
    using Chunk = std::array<std::uint8_t, ChunkSize>;

    ProgramImage() = default; // all bytes zero, hence not valid

    // Exactly Size bytes make an image; any other length is refused.
    static std::optional<ProgramImage> fromBytes(const std::uint8_t *src, std::size_t length);
    explicit ProgramImage(const Bytes &bytes) : m_bytes(bytes) {}

    const Bytes &bytes() const { return m_bytes; }
    const std::uint8_t *data() const { return m_bytes.data(); }
    std::uint8_t *data() { return m_bytes.data(); }

    // Whole-image marks.
    bool isValid() const;   // bytes 510 and 511 carry the validity marks
    void markValid();
    bool isUsed() const;    // a stored program that holds data

    // One- and two-byte fields (two-byte fields little-endian). value() of a
    // wider field is 0; setValue() refuses it, and a value that does not fit.
    int value(Field field) const;
    bool setValue(Field field, int v);
    int value(SetField field, ProgramSet set) const;
    bool setValue(SetField field, ProgramSet set, int v);

    // Output filter blocks. The microphone, music and surround outputs have
    // one block, returned for either set.
    static int bandCount(int channel);
    static bool hasBand(int channel, int band);
    int filterFlags(int channel, ProgramSet set) const;
    bool setFilterFlags(int channel, ProgramSet set, int flags);
    PeqBandBytes peqBand(int channel, ProgramSet set, int band) const;
    bool setPeqBand(int channel, ProgramSet set, int band, const PeqBandBytes &entry);
    int geqGain(int channel, ProgramSet set, int band) const;
    bool setGeqGain(int channel, ProgramSet set, int band, int gain);

    // Chunk c is bytes 64c to 64c + 63, carried unchanged.
    static bool isValidChunk(int index) { return index >= 0 && index < ChunkCount; }
    std::optional<Chunk> chunk(int index) const;
    bool copyChunk(int index, std::uint8_t *dst) const; // dst: ChunkSize bytes
    bool setChunk(int index, const std::uint8_t *src);  // src: ChunkSize bytes

    bool operator==(const ProgramImage &other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const ProgramImage &other) const { return m_bytes != other.m_bytes; }

private:
    int peqBandOffset(int channel, ProgramSet set, int band) const;
    int geqGainOffset(int channel, ProgramSet set, int band) const;

    Bytes m_bytes{};
};
