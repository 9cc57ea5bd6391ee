#include "DefaultContent.h"

#include <cstdio>

namespace unitemu {

namespace {

struct FilterBlock {
    std::size_t flags; // offset of the filter flags byte; bands and gains follow
    int bands;
};

// The channels' output filter blocks, sing set first, then the dance set.
constexpr FilterBlock kFilterBlocks[] = {
    {21, 10},  {125, 3}, {178, 7},          // microphone, surround, music
    {247, 5},  {305, 3}, {338, 3},          // main, sub, centre (sing)
    {369, 5},  {421, 3}, {453, 3},          // main, sub, centre (dance)
};

struct Field {
    std::size_t offset;
    std::uint8_t value;
};

// Levels and switches in the middle of their ranges.
constexpr Field kFields[] = {
    {17, 4},    {18, 16},  {120, 50}, {121, 80}, {124, 17}, {151, 45}, {153, 40}, {154, 50},
    {157, 60},  {158, 40}, {163, 45}, {165, 3},  {166, 15}, {172, 55}, {236, 55}, {237, 55},
    {238, 55},  {239, 55}, {241, 20}, {245, 40}, {246, 2},  {289, 41}, {291, 45}, {292, 45},
    {299, 2},   {303, 40}, {304, 2},  {331, 55}, {332, 55}, {333, 55}, {334, 55}, {337, 36},
    {364, 50},  {365, 50}, {366, 50}, {367, 50}, {368, 20}, {411, 41}, {413, 45}, {414, 45},
    {420, 2},   {447, 50}, {448, 50}, {449, 50}, {450, 50}, {452, 36},
};

void put16(Bytes &image, std::size_t at, unsigned value)
{
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

} // namespace

Bytes defaultProgramImage(int number)
{
    Bytes image(kImageSize, 0);
    image[0] = 1;
    image[1] = static_cast<std::uint8_t>(number);
    for (const Field &f : kFields)
        image[f.offset] = f.value;
    for (const FilterBlock &block : kFilterBlocks) {
        const std::size_t bands = block.flags + 1;
        const std::size_t gains = bands + 6 * static_cast<std::size_t>(block.bands);
        for (int b = 0; b < block.bands; ++b) {
            const std::size_t at = bands + 6 * static_cast<std::size_t>(b);
            put16(image, at, static_cast<unsigned>(40 + b * (330 / block.bands)));
            put16(image, at + 2, 150);
            image[at + 4] = 20;
            image[at + 5] = 0;
            put16(image, gains + 2 * static_cast<std::size_t>(b), 150);
        }
    }
    put16(image, 294, 20);  // sub high-pass, sing and dance
    put16(image, 296, 180); // sub low-pass
    put16(image, 415, 20);
    put16(image, 417, 180);
    // What tells programs apart.
    image[16] = static_cast<std::uint8_t>(16 + number);      // microphone volume
    image[167] = static_cast<std::uint8_t>(number % 7);      // reverb type
    image[177] = static_cast<std::uint8_t>(number % 15);     // music pitch
    image[510] = 0xA5;
    image[511] = 0x5A;
    return image;
}

Bytes defaultProgramName(int number)
{
    char text[32];
    if (number <= 30)
        std::snprintf(text, sizeof text, "User %02d", number);
    else
        std::snprintf(text, sizeof text, "Effect %02d", number - 30);
    Bytes name(kNameSize, ' ');
    for (std::size_t i = 0; i < kNameSize && text[i]; ++i)
        name[i] = static_cast<std::uint8_t>(text[i]);
    return name;
}

Bytes defaultStatus()
{
    Bytes status(kStatusSize, 0);
    status[6] = kSoftwareVersion;
    status[60] = 1; // the unit has the digital input choice
    return status;
}

Bytes defaultSetupBlock()
{
    // Maxima at 0 dB, detection off, sing mode, automatic, AGC off.
    return Bytes{61, 63, 61, 61, 60, 61, 0, 0, 0, 60, 0, 60, 0, 61, 0, 0, 0,
                 0,  0,  0,  3,  3,  71, 41, 10, 9, 6, 0, 30, 60, 0, 0, 0};
}

Bytes defaultIrTable()
{
    Bytes table(kIrSize, 0xFF);
    for (std::size_t i = 0; i <= 52; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    return table;
}

Bytes defaultRs232Table()
{
    Bytes table(kRs232Size, 0);
    const std::uint8_t framing[] = {0x99, 0xAA, 0xBB, 0x55, 0x66, 0x77, 0xFA};
    for (std::size_t i = 0; i < kRs232Size; ++i)
        table[i] = i < 7 ? framing[i] : static_cast<std::uint8_t>(i - 6);
    return table;
}

Bytes defaultAuxBlock()
{
    Bytes aux(kAuxSize, 0);
    for (std::size_t i = 0; i < 8; ++i)
        aux[i] = 5;
    return aux;
}

} // namespace unitemu
