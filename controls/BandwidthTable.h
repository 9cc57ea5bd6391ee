/*
 * Supplies the octave values that the step table base is built around.
 */
#pragma once

#include "StepTable.h"

// EQ bandwidth steps 0 to 39 in octaves.
class BandwidthTable : public RisingStepTable<BandwidthTable, 40, 3>
{
public:
    // Must stay in rising order for the search: 1.0 octave falls between entries and gives step
    // 32, 1.168.
    static constexpr std::array<double, 40> Values = {{
        0.011, 0.015, 0.022, 0.031, 0.037, 0.044, 0.052, 0.062, 0.074, 0.089,
        0.106, 0.126, 0.152, 0.182, 0.196, 0.211, 0.228, 0.246, 0.266, 0.288,
        0.312, 0.339, 0.37, 0.404, 0.442, 0.486, 0.537, 0.596, 0.666, 0.751,
        0.857, 0.991, 1.168, 1.414, 1.577, 1.78, 2.04, 2.387, 2.87, 3.595
    }};
};
