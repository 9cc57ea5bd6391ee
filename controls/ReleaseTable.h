#pragma once

#include <QString>

#include <array>

// Compressor release steps 0 to 127 in seconds.
class ReleaseTable
{
public:
    static constexpr int Count = 128;
    static constexpr int LastStep = Count - 1;
    // Decimals the spin boxes and reports show.
    static constexpr int Decimals = 3;

    static constexpr std::array<double, Count> Values = {{
        0.01, 0.012, 0.013, 0.014, 0.016, 0.018, 0.019, 0.02, 0.022, 0.024,
        0.025, 0.026, 0.028, 0.03, 0.031, 0.032, 0.034, 0.036, 0.037, 0.038,
        0.04, 0.042, 0.043, 0.044, 0.046, 0.048, 0.049, 0.05, 0.052, 0.054,
        0.055, 0.056, 0.058, 0.06, 0.061, 0.062, 0.064, 0.066, 0.067, 0.068,
        0.07, 0.072, 0.073, 0.074, 0.076, 0.078, 0.079, 0.08, 0.082, 0.084,
        0.085, 0.086, 0.088, 0.09, 0.091, 0.092, 0.094, 0.096, 0.097, 0.098,
        0.1, 0.12, 0.14, 0.16, 0.19, 0.21, 0.23, 0.25, 0.28, 0.3,
        0.32, 0.34, 0.37, 0.39, 0.41, 0.43, 0.46, 0.48, 0.5, 0.52,
        0.55, 0.57, 0.59, 0.61, 0.64, 0.66, 0.68, 0.7, 0.73, 0.75,
        0.77, 0.79, 0.82, 0.84, 0.86, 0.88, 0.91, 0.93, 0.95, 0.97,
        1.0, 1.1, 1.3, 1.4, 1.6, 1.7, 1.8, 2.0, 2.1, 2.3,
        2.4, 2.6, 2.7, 2.9, 3.0, 3.2, 3.3, 3.5, 3.6, 3.8,
        3.9, 4.1, 4.2, 4.4, 4.5, 4.7, 4.8, 5.0
    }};

    static constexpr int clampStep(int step)
    {
        return step < 0 ? 0 : (step > LastStep ? LastStep : step);
    }

    // The release time in s at a step; a step outside the table reads as its nearest end.
    static constexpr double at(int step) { return Values[clampStep(step)]; }

    // First step whose value is at least x; Count when none is that large.
    static int stepAtLeast(double x);
    // As stepAtLeast, limited to the last step.
    static int stepFor(double x);
    // The value at a step with the fixed number of decimals.
    static QString text(int step);
};
