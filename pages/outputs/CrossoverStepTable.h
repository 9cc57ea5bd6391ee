#pragma once

#include <vector>

// The filter frequencies, in Hz, that the microphone, music, centre and
// surround outputs choose from by position. The sub and main outputs store
// frequency steps instead and have no list here. The first high-pass entry of
// the music, centre and surround lists and the last low-pass entry of the
// music and surround lists are their "off" positions. Every list rises.
namespace CrossoverStepTable {

// Whether the output chooses its filters from these lists.
bool hasLists(int ch);
const std::vector<double> &highPass(int ch);  // empty for the sub and main outputs
const std::vector<double> &lowPass(int ch);

// The frequency at a position; the position is held to the list.
double highPassHertz(int ch, int position);
double lowPassHertz(int ch, int position);
}
