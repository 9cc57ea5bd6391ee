/*
 * Keeps one program as raw bytes and gives several views of them: named fields, fields per set,
 * filter bands and chunks. A write through one view therefore shows in the others. Fields per set
 * and filter flags are first resolved to a named field and then use value and setValue, while
 * bands compute their own offset. The validity marks are ordinary bytes too, and editing other
 * fields does not update them.
 */
#include "ProgramImage.h"

#include <algorithm>

namespace L = ProgramImageLayout;

namespace {
// Low byte first: the bytes 0x2C 0x01 give 300.
int readWord(const std::uint8_t *p)
{
    return p[0] | (p[1] << 8);
}

void writeWord(std::uint8_t *p, int v)
{
    p[0] = std::uint8_t(v & 0xFF);
    p[1] = std::uint8_t((v >> 8) & 0xFF);
}

// Null for an invalid channel, which callers must rule out before using the block.
const L::FilterBlockFields *filterBlock(int channel, L::ProgramSet set)
{
    if (!ChannelIndex::isValid(channel))
        return nullptr;
    return &L::FilterBlocks[channel][set == L::ProgramSet::Dance ? 1 : 0];
}
}

std::optional<ProgramImage> ProgramImage::fromBytes(const std::uint8_t *src, std::size_t length)
{
    // A short or long transfer yields no image at all instead of a partly filled one.
    if (!src || length != std::size_t(Size))
        return std::nullopt;
    ProgramImage image;
    std::copy(src, src + Size, image.m_bytes.begin());
    return image;
}

bool ProgramImage::isValid() const
{
    // Both marks must match; one alone does not make the image valid.
    return value(Field::ValidityMarkA) == L::ValidityMarkAValue
        && value(Field::ValidityMarkB) == L::ValidityMarkBValue;
}

void ProgramImage::markValid()
{
    setValue(Field::ValidityMarkA, L::ValidityMarkAValue);
    setValue(Field::ValidityMarkB, L::ValidityMarkBValue);
}

bool ProgramImage::isUsed() const
{
    return value(Field::UsedFlag) == L::UsedFlagValue;
}

int ProgramImage::value(Field field) const
{
    if (!L::isValidField(field))
        return 0;
    const L::FieldInfo &f = L::info(field);
    const std::uint8_t *p = m_bytes.data() + f.offset;
    // A result of 0 may be a stored zero or a field too wide for this call, and the caller cannot
    // tell which.
    switch (f.size) {
    case 1:
        return p[0];
    case 2:
        return readWord(p);
    default:
        return 0;
    }
}

bool ProgramImage::setValue(Field field, int v)
{
    if (!L::isValidField(field))
        return false;
    const L::FieldInfo &f = L::info(field);
    std::uint8_t *p = m_bytes.data() + f.offset;
    switch (f.size) {
    case 1:
        // Refused, not cut down: 256 stored in one byte would otherwise read back as 0.
        if (v < 0 || v > 0xFF)
            return false;
        p[0] = std::uint8_t(v);
        return true;
    case 2:
        if (v < 0 || v > 0xFFFF)
            return false;
        writeWord(p, v);
        return true;
    default:
        return false;
    }
}

int ProgramImage::value(SetField field, ProgramSet set) const
{
    if (!L::isValidSetField(field))
        return 0;
    return value(L::fieldOf(field, set));
}

bool ProgramImage::setValue(SetField field, ProgramSet set, int v)
{
    if (!L::isValidSetField(field))
        return false;
    // The range check is left to the plain setValue, which knows the size of the resolved field.
    return setValue(L::fieldOf(field, set), v);
}

int ProgramImage::bandCount(int channel)
{
    return L::filterBandCount(channel);
}

bool ProgramImage::hasBand(int channel, int band)
{
    return band >= 0 && band < bandCount(channel);
}

int ProgramImage::filterFlags(int channel, ProgramSet set) const
{
    const L::FilterBlockFields *block = filterBlock(channel, set);
    // 0 stands both for no flags set and for an invalid channel.
    return block ? value(block->flags) : 0;
}

bool ProgramImage::setFilterFlags(int channel, ProgramSet set, int flags)
{
    const L::FilterBlockFields *block = filterBlock(channel, set);
    return block && setValue(block->flags, flags);
}

int ProgramImage::peqBandOffset(int channel, ProgramSet set, int band) const
{
    // This test has to come first, because filterBlock gives null for an invalid channel and its
    // result is used directly below. The -1 tells the band accessors to touch no bytes.
    if (!hasBand(channel, band))
        return -1;
    return L::offsetOf(filterBlock(channel, set)->peqBands) + band * L::PeqBandSize;
}

int ProgramImage::geqGainOffset(int channel, ProgramSet set, int band) const
{
    if (!hasBand(channel, band))
        return -1;
    return L::offsetOf(filterBlock(channel, set)->geqGains) + band * L::GeqGainSize;
}

PeqBandBytes ProgramImage::peqBand(int channel, ProgramSet set, int band) const
{
    const int at = peqBandOffset(channel, set, band);
    // A bad index gives an all-zero entry, not an error; hasBand tells that apart from a stored
    // one.
    return at < 0 ? PeqBandBytes() : PeqBandBytes::fromBytes(m_bytes.data() + at);
}

bool ProgramImage::setPeqBand(int channel, ProgramSet set, int band, const PeqBandBytes &entry)
{
    const int at = peqBandOffset(channel, set, band);
    if (at < 0)
        return false;
    std::copy(entry.bytes, entry.bytes + PeqBandBytes::Size, m_bytes.begin() + at);
    return true;
}

int ProgramImage::geqGain(int channel, ProgramSet set, int band) const
{
    const int at = geqGainOffset(channel, set, band);
    return at < 0 ? 0 : readWord(m_bytes.data() + at);
}

bool ProgramImage::setGeqGain(int channel, ProgramSet set, int band, int gain)
{
    const int at = geqGainOffset(channel, set, band);
    // The gain is checked here because writeWord keeps just the low 16 bits: 65536 would be stored
    // as 0.
    if (at < 0 || gain < 0 || gain > 0xFFFF)
        return false;
    writeWord(m_bytes.data() + at, gain);
    return true;
}

std::optional<ProgramImage::Chunk> ProgramImage::chunk(int index) const
{
    if (!isValidChunk(index))
        return std::nullopt;
    Chunk out;
    // Chunk 2, for example, is bytes 128 to 191.
    std::copy_n(m_bytes.begin() + index * ChunkSize, ChunkSize, out.begin());
    return out;
}

bool ProgramImage::copyChunk(int index, std::uint8_t *dst) const
{
    if (!dst || !isValidChunk(index))
        return false;
    std::copy_n(m_bytes.begin() + index * ChunkSize, ChunkSize, dst);
    return true;
}

bool ProgramImage::setChunk(int index, const std::uint8_t *src)
{
    if (!src || !isValidChunk(index))
        return false;
    // Chunk 7 covers bytes 448 to 511 and so brings both validity marks. Once it is in, isValid
    // can be true while other chunks still hold old data, so a caller filling an image by chunks
    // must keep its own count of what has arrived.
    std::copy_n(src, ChunkSize, m_bytes.begin() + index * ChunkSize);
    return true;
}
