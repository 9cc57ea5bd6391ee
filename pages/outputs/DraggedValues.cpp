/*
 * Packs a set of changed bands and a filter flag into one positive int and unpacks it again. Bits
 * 0 to 14 are the bands, bit 15 the filter and bit 30 the mark: band 2 with the filter gives Mark
 * | 0x8004.
 */
#include "DraggedValues.h"

#include "OutChannelTables.h"

namespace {
constexpr int Bands = OutChannelTables::BandSlots;
constexpr unsigned BandBits = (1u << Bands) - 1;
constexpr unsigned FilterBit = 1u << Bands;
// Set in every argument made here; no other curve refresh sets it.
constexpr unsigned Mark = 1u << 30;
}

void DraggedValues::addBand(int band)
{
    if (band >= 0 && band < Bands)
        m_bands |= 1u << band;
}

bool DraggedValues::hasBand(int band) const
{
    return band >= 0 && band < Bands && (m_bands & (1u << band));
}

int DraggedValues::toArgument() const
{
    return int(Mark | m_bands | (m_filter ? FilterBit : 0u));
}

std::optional<DraggedValues> DraggedValues::fromArgument(int argument)
{
    const unsigned bits = unsigned(argument);
    // A stray bit outside the three fields rejects the whole argument, as does a missing mark.
    if (argument <= 0 || !(bits & Mark) || (bits & ~(Mark | FilterBit | BandBits)))
        return std::nullopt;
    DraggedValues values;
    values.m_bands = bits & BandBits;
    values.m_filter = bits & FilterBit;
    return values;
}
