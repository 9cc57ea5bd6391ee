#pragma once

// Value ranges the model keeps its parameters in.
namespace ParameterLimits {
constexpr int MaxFrequencyStep = 394;  // last step of the frequency table
constexpr int KiloHertzStep = 238;
constexpr int MaxGain = 270;           // +12.0 dB
constexpr int UnityGain = 150;         // 0 dB
constexpr int MaxQ = 39;               // last step of the Q table
// The output filters' and bands' ranges, in frequency steps.
constexpr int HighPassMin = 35;
constexpr int HighPassMax = 382;
constexpr int LowPassMin = 65;
constexpr int LowPassMax = MaxFrequencyStep;
constexpr int BandFreqMin = 35;
constexpr int BandFreqMax = MaxFrequencyStep;
// A setup gain limit byte of 0 allows +6.0 dB.
constexpr int GainLimitBase = 210;

constexpr int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int clampFrequency(int step) { return clamp(step, 0, MaxFrequencyStep); }
constexpr int clampGain(int gain) { return clamp(gain, 0, MaxGain); }
constexpr int clampQ(int q) { return clamp(q, 0, MaxQ); }
}
