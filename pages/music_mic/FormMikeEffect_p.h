// What the files of the microphone effect page share: the sent parameters' table type.
#pragma once

#include "FormMikeEffect.h"

#include "IDEVICE.h"
#include "ProgramImageLayout.h"

#include <cstdint>

namespace FormMikeEffectParts {
// How a sent parameter shows in its controls.
enum class Shown {
    Percent,    // as is
    Phase,      // a "0" and a "180" button
    Choice,     // a list index
    Volume,     // v * 0.5 - 30.5 dB
    EchoTime,   // v * 5 + 100 ms
    PreDelay,   // v * 10 ms
    ReverbTime, // (v + 5) / 10 s
};
} // namespace FormMikeEffectParts
using FormMikeEffectParts::Shown;

namespace {
using ProgramImageLayout::Field;

constexpr int EchoTypeDouble = 2;
} // namespace

// A sent parameter: member, counter, effect id, image byte, how it shows,
// its default and its controls (slider and box, the two phase buttons, or
// one chooser).
struct FormMikeEffect::EffectParam {
    std::uint8_t FormMikeEffect::*value;
    std::uint8_t FormMikeEffect::*count;
    int id;
    Field imageField;
    Shown shown;
    std::uint8_t defaultValue;
    const char *first;
    const char *second;
    bool snapBox;   // the box is set back to the step it stands for
    bool clampList; // a loaded value beyond the list is lowered to its last entry
};
