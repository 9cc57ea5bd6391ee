#pragma once

#include <QString>

// The unit's two level scales. EQ band gains are 0.1 dB steps with 150 at
// 0 dB; page levels and volumes are half-decibel steps above a floor that
// each control fixes (its zero point).
class GainSteps
{
public:
    static constexpr int EqZero = 150;
    static constexpr int EqMin = 0;     // -15.0 dB
    static constexpr int EqMax = 270;   // +12.0 dB

    // Zero points of the half-decibel controls.
    static constexpr int OutGainZero = 80;
    static constexpr int OkGainZero = 60;
    static constexpr int MicGainZero = 48;
    static constexpr int SubGainZero = 40;
    // Whole-decibel zero point of the dBu threshold.
    static constexpr int DbuZero = 20;

    static constexpr double eqDb(int step) { return (step - EqZero) / 10.0; }
    // Nearest step to a gain in dB, not limited to the editors' range.
    static int eqStep(double db);
    // One decimal: "-15.0", "0.0", "12.0".
    static QString eqText(int step);

    static constexpr double halfDb(int value, int zero) { return (value - zero) * 0.5; }
    // trunc(2 dB + zero), as the half-decibel spin boxes read typed levels.
    static int halfDbStep(double db, int zero);
    // One decimal: "-40.0", "0.0", "6.0".
    static QString halfDbText(int value, int zero);
};
