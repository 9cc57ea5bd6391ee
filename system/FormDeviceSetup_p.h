// Tables and helpers shared by the files of the setup page.
#pragma once

#include "AppMark.h"
#include "DeviceSetupBlock.h"
#include "IDEVICE.h"

#include "ui_FormDeviceSetup.h"

#include <iterator>

namespace {
using Ui_Form = Ui::FormDeviceSetup;

// Half-dB level controls: shown dB = b * 0.5 - offset.
struct LevelControl
{
    int index;
    QDoubleSpinBox *Ui_Form::*box;
    double offset;
};

constexpr double M30 = 30.5;
constexpr double M25 = 25.5;
constexpr double M20 = 20.5;

const LevelControl kLevels[] = {
    {SetupIndex::MusicMax, &Ui_Form::spinbox_music_max, M30},
    {SetupIndex::MicMax, &Ui_Form::spinbox_mike_max, M25},
    {SetupIndex::EffectMax, &Ui_Form::spinbox_effect_max, M30},
    {SetupIndex::CentreMax, &Ui_Form::spinbox_cent_max, M30},
    {SetupIndex::SubMax, &Ui_Form::spinbox_sub_max, M20},
    {SetupIndex::SingVolume, &Ui_Form::spinbox_sub_sing, M20},
    {SetupIndex::DanceVolume, &Ui_Form::spinbox_sub_dance, M20},
};

constexpr int AgcThresholdOffset = 61;

// Maxima announced to the other pages when their byte changes, in the tick's
// order, with the value last announced at start. A -1 code announces nothing.
struct LimitAnnouncement
{
    int index;
    int which;
    int initial;
    bool peqGain; // also limits the model's PEQ band gains and redraws the curves
};

constexpr LimitAnnouncement kLimits[] = {
    {SetupIndex::MusicPeqGainMax, SetupLimit::MusicPeqGainMax, 58, true},
    {SetupIndex::MicPeqGainMax, SetupLimit::MicPeqGainMax, 28, true},
    {SetupIndex::SubMax, SetupLimit::SubMax, 61, false},
    {SetupIndex::MicMax, SetupLimit::MicMax, 63, false},
    {SetupIndex::MusicMax, SetupLimit::MusicMax, 61, false},
    {SetupIndex::CentreMax, SetupLimit::CentreMax, 50, false},
    {SetupIndex::SurroundMax, -1, 60, false},
    {SetupIndex::EffectMax, SetupLimit::EffectMax, 61, false},
};
static_assert(std::size(kLimits) == 8, "one last-announced value per limit");
} // namespace
