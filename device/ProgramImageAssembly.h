#pragma once

#include "ProgramImage.h"

#include <bitset>
#include <optional>

// Collects the eight chunks of one program read; the device proxy holds one
// per program being read. A read that misses a chunk never completes, so a
// failed or partial read can never replace a good image.
class ProgramImageAssembly
{
public:
    void reset();
    // A chunk index from the unit outside 0..7 is refused.
    bool addChunk(int index, const std::uint8_t *src);

    bool hasChunk(int index) const;
    bool isComplete() const { return m_received.all(); }
    // The assembled bytes so far, complete or not.
    const ProgramImage &image() const { return m_image; }
    // The image when complete and valid, else nothing.
    std::optional<ProgramImage> validImage() const;

private:
    ProgramImage m_image;
    std::bitset<ProgramImage::ChunkCount> m_received;
};
