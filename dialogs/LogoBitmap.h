#pragma once

#include <array>
#include <cstdint>

class QImage;

// The unit's 132 x 32 one-bit logo: four pages of eight rows, one byte per
// column of a page; bit r of byte p * 132 + x is pixel (x, 8p + r), 1 = dark.
namespace LogoBitmap {
constexpr int Width = 132;
constexpr int Height = 32;
constexpr int Bytes = Width * Height / 8;     // 528
constexpr int BlockBytes = 64;
constexpr int Blocks = 9;                     // 576 bytes on the wire, zero padded
constexpr int WireBytes = BlockBytes * Blocks;

using Bitmap = std::array<std::uint8_t, Bytes>;

// Sets or clears bit n of buffer, most significant bit first within a byte.
void setLogoBit(std::uint8_t *buffer, int n, bool on);

// Gray = (11 R + 16 G + 5 B) / 32; 253 and lighter is white. Positions outside
// a smaller picture count as dark; a larger one is cut to its top-left corner.
bool isDark(const QImage &picture, int x, int y);

// Converts the picture without scaling.
Bitmap fromImage(const QImage &picture);
}
