#pragma once

#include "ChannelIndex.h"

// PEQ (and GEQ) bands in use per output, indexed by ChannelIndex.
inline constexpr int BandCountTable[ChannelIndex::Count] = {10, 7, 3, 3, 3, 5};

// Bands of an output; 0 for a channel number that names no output.
constexpr int bandCount(int ch)
{
    return ChannelIndex::isValid(ch) ? BandCountTable[ch] : 0;
}
