#pragma once

#include "NumberText.h"
#include "TableLookup.h"

#include <QString>

#include <array>

// A table of values indexed by step: clamped reads and fixed-decimal text.
// Derived supplies `static constexpr std::array<double, N> Values`.
template <typename Derived, int N, int D>
class StepTable
{
public:
    static constexpr int Count = N;
    static constexpr int LastStep = Count - 1;
    // Decimals the spin boxes and reports show.
    static constexpr int Decimals = D;

    static constexpr int clampStep(int step)
    {
        return step < 0 ? 0 : (step > LastStep ? LastStep : step);
    }

    // The value at a step; a step outside the table reads as its nearest end.
    static constexpr double at(int step) { return Derived::Values[clampStep(step)]; }

    static QString text(int step) { return NumberText::fixed(at(step), Decimals); }
};

// A step table whose values rise with the step, so typed values map back.
template <typename Derived, int N, int D>
class RisingStepTable : public StepTable<Derived, N, D>
{
public:
    // First step whose value is at least x; Count when none is that large.
    static int stepAtLeast(double x) { return firstStepAtLeast(Derived::Values, x); }
    // As stepAtLeast, limited to the last step.
    static int stepFor(double x) { return StepTable<Derived, N, D>::clampStep(stepAtLeast(x)); }
};
