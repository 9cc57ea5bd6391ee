#pragma once

#include "ChannelIndex.h"
#include "OutputChannelRecord.h"

// Default PEQ bands of each output after a reset: the centre frequencies in
// hertz, the frequency steps they fall on (the last step not above each
// frequency) and one Q step per output. Entries past a channel's band count
// are unused.
namespace BandFreqDefaults {
constexpr int MaxDefaultBands = 10;

// The sub's frequencies are single-precision values widened to double.
inline constexpr double Hertz[ChannelIndex::Count][MaxDefaultBands] = {
    {25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12100},
    {76, 152, 643, 1500, 4000, 10100, 16000},
    {double(55.7f), double(80.3f), 120},
    {101, 1000, 10100},
    {101, 1000, 10100},
    {101, 334, 1000, 3300, 10100},
};

inline constexpr int Steps[ChannelIndex::Count][MaxDefaultBands] = {
    {47, 83, 118, 154, 190, 226, 262, 298, 334, 367},
    {105, 140, 215, 259, 310, 358, 382},
    {89, 108, 128},
    {119, 238, 358},
    {119, 238, 358},
    {119, 181, 238, 300, 358},
};

inline constexpr int QSteps[ChannelIndex::Count] = {32, 32, 26, 39, 39, 34};
}
