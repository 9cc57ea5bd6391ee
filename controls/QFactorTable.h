#pragma once

#include "StepTable.h"

// The Q of each bandwidth step, step for step with BandwidthTable.
class QFactorTable : public StepTable<QFactorTable, 40, 4>
{
public:
    static constexpr std::array<double, 40> Values = {{
        131.1538, 96.1792, 65.5764, 46.5377, 38.9907, 32.7873, 27.7426, 23.2675, 19.4937, 16.2075,
        13.6073, 11.4463, 9.487, 7.9216, 7.355, 6.8313, 6.321, 5.8575, 5.416, 5.001,
        4.615, 4.246, 3.8885, 3.5594, 3.2513, 2.9545, 2.6711, 2.4035, 2.1471, 1.8995,
        1.6589, 1.4276, 1.2021, 0.9806, 0.8708, 0.7613, 0.6515, 0.5406, 0.4285, 0.3136
    }};
};
