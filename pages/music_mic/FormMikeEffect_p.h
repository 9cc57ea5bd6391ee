// What the files of the microphone effect page share: the parameters' table type.
#pragma once

#include "FormMikeEffect.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "ProgramImageLayout.h"

#include <cstdint>

namespace FormMikeEffectParts {
// Which controls show a value.
enum class Shown {
    Pair,    // a slider and a spin box, on the row's scale
    Buttons, // one button per value, the first for 0
    Choice,  // a list index, with a slider where named
    Check,   // a check box
};
} // namespace FormMikeEffectParts
using FormMikeEffectParts::Shown;

namespace {
using ProgramImageLayout::Field;

constexpr int EchoTypeDouble = 2;
constexpr int NotSent = -1;
} // namespace

// A value of the page: effect id (or not sent), image byte, its default,
// how it shows and the names of its controls.
struct FormMikeEffect::EffectParam {
    int id;
    Field imageField;
    std::uint8_t defaultValue;
    Shown shown;
    EditScale scale;
    const char *names[3];
    bool clampList; // a loaded value beyond the list is lowered to its last entry
    void (FormMikeEffect::*edited)(int value); // what else follows the user's edit
};
