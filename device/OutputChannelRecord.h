#pragma once

#include <cstdint>

// The model's parameters of one output. Each output has a normal record; the
// sub, centre and main outputs use a second one while the dance mode is on.
struct OutputChannelRecord
{
    // Room for more bands than any output uses (see BandCountTable).
    static constexpr int MaxBands = 30;
    // Bands whose defaults a channel reset writes.
    static constexpr int ResetBands = 15;

    std::uint8_t level = 0;
    std::uint8_t settingG = 0;
    std::uint8_t settingH = 0;
    std::uint32_t settingI = 0;
    int highPassFreq = 0;  // frequency step
    int highPassType = 0;  // crossover type
    int lowPassFreq = 0;   // frequency step
    int lowPassType = 0;
    std::uint8_t eqMode = 0;   // 0 PEQ, 1 GEQ
    std::uint8_t eqBypass = 0;
    int peqFreq[MaxBands] = {};   // frequency steps
    int peqGain[MaxBands] = {};   // 0.1 dB steps, 150 = 0 dB
    std::uint8_t peqQ[MaxBands] = {};
    std::uint8_t peqType[MaxBands] = {};
    std::uint8_t peqBypass[MaxBands] = {};
    int geqGain[MaxBands] = {};
    std::uint8_t settingA = 0;
    std::uint8_t settingB = 0;
    std::uint8_t settingC = 0;
    std::uint8_t settingD = 0;
    std::uint8_t settingE = 0;
    std::uint8_t settingF = 0;

    static constexpr bool isValidBand(int band) { return band >= 0 && band < MaxBands; }
};
