#pragma once

#include <cstdint>
#include <vector>

// Reply frames as the unit sends them, for the tests.
inline std::vector<std::uint8_t> replyFrame(std::uint8_t command, const std::vector<std::uint8_t> &data)
{
    unsigned sum = 1 + command + unsigned(data.size());
    for (std::uint8_t b : data)
        sum += b;
    // Reserved up front: growing a 7-byte vector by insert trips a false
    // array-bounds warning in GCC 12 at -O2.
    std::vector<std::uint8_t> f;
    f.reserve(data.size() + 11);
    f.insert(f.end(), {0x44, 0x55, 0x66, 0x0A, 0x01, command, std::uint8_t(data.size())});
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(std::uint8_t(sum & 0x7F));
    f.insert(f.end(), {0x11, 0x22, 0x33});
    return f;
}

inline std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
