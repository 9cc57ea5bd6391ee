#pragma once

#include <QString>

#include <array>

// Compressor attack steps 0 to 127 in milliseconds.
class AttackTable
{
public:
    static constexpr int Count = 128;
    static constexpr int LastStep = Count - 1;
    // Decimals the spin boxes and reports show.
    static constexpr int Decimals = 2;

    static constexpr std::array<double, Count> Values = {{
        0.1, 0.12, 0.13, 0.14, 0.16, 0.18, 0.19, 0.2, 0.22, 0.24,
        0.25, 0.26, 0.28, 0.3, 0.31, 0.32, 0.34, 0.36, 0.37, 0.38,
        0.4, 0.42, 0.43, 0.44, 0.46, 0.48, 0.49, 0.5, 0.52, 0.54,
        0.55, 0.56, 0.58, 0.6, 0.61, 0.62, 0.64, 0.66, 0.67, 0.68,
        0.7, 0.72, 0.73, 0.74, 0.76, 0.78, 0.79, 0.8, 0.82, 0.84,
        0.85, 0.86, 0.88, 0.9, 0.91, 0.92, 0.94, 0.96, 0.97, 0.98,
        1.0, 1.23, 1.45, 1.68, 1.9, 2.12, 2.35, 2.58, 2.8, 3.02,
        3.25, 3.48, 3.7, 3.92, 4.15, 4.38, 4.6, 4.82, 5.05, 5.28,
        5.5, 5.72, 5.95, 6.18, 6.4, 6.62, 6.85, 7.08, 7.3, 7.52,
        7.75, 7.98, 8.2, 8.43, 8.65, 8.88, 9.1, 9.32, 9.55, 9.78,
        10.0, 13.0, 16.0, 20.0, 23.0, 26.0, 30.0, 33.0, 36.0, 40.0,
        43.0, 46.0, 50.0, 53.0, 56.0, 60.0, 63.0, 66.0, 70.0, 73.0,
        76.0, 80.0, 83.0, 86.0, 90.0, 93.0, 96.0, 100.0
    }};

    static constexpr int clampStep(int step)
    {
        return step < 0 ? 0 : (step > LastStep ? LastStep : step);
    }

    // The attack time in ms at a step; a step outside the table reads as its nearest end.
    static constexpr double at(int step) { return Values[clampStep(step)]; }

    // First step whose value is at least x; Count when none is that large.
    static int stepAtLeast(double x);
    // As stepAtLeast, limited to the last step.
    static int stepFor(double x);
    // The value at a step with the fixed number of decimals.
    static QString text(int step);
};
