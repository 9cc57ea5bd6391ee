// Tables and helpers shared by the files of the setup page.
#pragma once

#include "ReplyMark.h"
#include "DeviceSetupBlock.h"
#include "IDEVICE.h"

#include "ui_FormDeviceSetup.h"

#include <iterator>

namespace {
using Ui_Form = Ui::FormDeviceSetup;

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
