#pragma once

#include <algorithm>
#include <cstdint>

// The pages count edits between ticks: a single edit is sent once, a burst
// twice, each time with the latest value. True when a send is due now.
inline bool takeDueEdit(std::uint8_t &count)
{
    if (!count)
        return false;
    count = std::uint8_t(std::min<int>(count, 2) - 1);
    return true;
}
