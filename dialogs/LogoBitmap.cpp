#include "LogoBitmap.h"

#include <QImage>

namespace LogoBitmap {

void setLogoBit(std::uint8_t *buffer, int n, bool on)
{
    if (n < 0 || n >= Bytes * 8)
        return;
    const std::uint8_t mask = std::uint8_t(0x80u >> (n % 8));
    if (on)
        buffer[n / 8] |= mask;
    else
        buffer[n / 8] &= std::uint8_t(~mask);
}

bool isDark(const QImage &picture, int x, int y)
{
    if (x >= picture.width() || y >= picture.height())
        return true;
    const QRgb c = picture.pixel(x, y);
    const int gray = (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32;
    return gray < 253;
}

Bitmap fromImage(const QImage &picture)
{
    Bitmap out{};
    // Within a column the page's bottom row goes first, so that with the
    // most-significant-first bit order row 8p + r lands in bit r.
    for (int p = 0; p < Height / 8; ++p)
        for (int x = 0; x < Width; ++x) {
            int n = p * Width * 8 + x * 8;
            for (int y = 8 * p + 7; y >= 8 * p; --y)
                setLogoBit(out.data(), n++, isDark(picture, x, y));
        }
    return out;
}

}
