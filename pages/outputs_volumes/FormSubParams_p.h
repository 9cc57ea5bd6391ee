// What the files of the sub parameter page share: its row and send-step types
// and the scales used by more than one of them.
#pragma once

#include "FormSubParams.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "PageValueSteps.h"
#include "ProgramImageLayout.h"

#include "ui_FormSubParams.h"

using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;
using Scale = EditedControls::Scale;

namespace {
constexpr Scale kSubLevel{0.5, 20.5, false};
constexpr Scale kThreshold{0.5, 20.0, false};
constexpr int kLevelTop = 61;
constexpr int kThresholdTop = 72;
constexpr int kRatioTop = 6;
} // namespace

// A value of the page with its scale, range, start value and the controls
// that show it (those it has of a slider, a box, a list and a pair of radio
// buttons for 0 and 1).
struct FormSubParams::Row
{
    Value value;
    Scale scale;
    int top;
    int start;
    QSlider *Ui::FormSubParams::*slider;
    QDoubleSpinBox *Ui::FormSubParams::*spinBox;
    QComboBox *Ui::FormSubParams::*list;
    QRadioButton *Ui::FormSubParams::*zero;
    QRadioButton *Ui::FormSubParams::*one;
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
