// What the files of the sub parameter page share: its row and send-step types
// and the scales used by more than one of them.
#pragma once

#include "FormSubParams.h"

#include "IDEVICE.h"
#include "PageValueSteps.h"
#include "ProgramImageLayout.h"

#include "ui_FormSubParams.h"

using PageValueSteps::StepScale;
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;

namespace {
constexpr StepScale kSubLevel{0.5, 20.5, false, 61};
constexpr StepScale kThreshold{0.5, 20.0, false, 72};
constexpr int kRatioTop = 6;
} // namespace

// A value edited with a slider and a dB (or ms) box.
struct FormSubParams::LevelRow
{
    Value value;
    QSlider *Ui::FormSubParams::*slider;
    QDoubleSpinBox *Ui::FormSubParams::*spinBox;
    StepScale scale;
};

// How a pending value reaches the unit, in the order the tick sends them.
struct FormSubParams::SendStep
{
    enum Kind : std::uint8_t { SetupByte, SetupSelection, CompOn, CompThreshold, CompRatio, SubParam };
    Value value;
    Kind kind;
    int arg;              // setup index or parameter id
    int which;            // refresh 226 code raised after a setup byte, or -1
    // Where the value lives in the program image: not at all, in one byte
    // (read when a program is loaded), or in a byte per set (also read on a
    // sing/dance change, and written back into the set in force).
    enum Image : std::uint8_t { NotInImage, OneByte, PerSet } image;
    Field field;          // one byte
    SetField setField;    // a byte per set
};
