#pragma once

#include <array>
#include <cstddef>

// Index of the first entry that is at least x; N when none is that large.
template <typename T, std::size_t N>
int firstStepAtLeast(const std::array<T, N>& table, double x)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (double(table[i]) >= x)
            return int(i);
    }
    return int(N);
}
