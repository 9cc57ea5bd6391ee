#pragma once

#include "ChannelIndex.h"
#include "LockFlags.h"
#include "ParameterLimits.h"

#include <QStringList>

// What the output channel panel shows and uses per output: its filter
// controls, choice lists, lock cover and reset steps.
namespace OutChannelTables {

constexpr int BandSlots = 15; // per-band arrays; the panel has ten columns
constexpr int Columns = 10;
// The bands whose ranges the panel sets; bands 8 to 10 keep the form's.
constexpr int RangedBands = 7;

// The sub output's filter ranges, in frequency steps. The boxes, their
// sliders and a drag on the graph hold to the same ones, so that what the
// box shows is what the graph and the unit hold.
constexpr int SubHighPassMin = ParameterLimits::HighPassMin;
constexpr int SubHighPassMax = 238; // 1 kHz
constexpr int SubLowPassMin = ParameterLimits::LowPassMin;
constexpr int SubLowPassMax = 274;  // 2 kHz

// The sub's high-pass stays below its low-pass, and each within its range:
// a low-pass loaded beyond its range does not drag the high-pass out of
// its own.
constexpr int subHighPass(int step, int lowPassNow)
{
    const int below = step < lowPassNow - 1 ? step : lowPassNow - 1;
    return below < SubHighPassMin ? SubHighPassMin : below > SubHighPassMax ? SubHighPassMax : below;
}
constexpr int subLowPass(int step, int highPassNow)
{
    const int above = step > highPassNow + 1 ? step : highPassNow + 1;
    return above < SubLowPassMin ? SubLowPassMin : above > SubLowPassMax ? SubLowPassMax : above;
}

// How an output's filters are edited.
enum class FilterKind {
    List,      // indexes into a choice list beside a slider
    Frequency, // frequency steps in spin boxes, with selectable slopes
    None,      // no filter controls at all
};

struct FilterView {
    FilterKind kind;
    bool highPassSlider;
    bool highPassList;
    bool lowPassSlider;
    bool lowPassList;
    bool raiseNegative; // a negative model value is shown as 0
};

const FilterView &filterView(int ch);

// The choice lists of an output whose filters choose from a list (the
// music low-pass list is filled though never shown); empty for the others. language 0 names the off entries in English.
QStringList highPassChoices(int ch, int language);
QStringList lowPassChoices(int ch, int language);

// The cover over an output's controls: its width, the lock group and
// whether it also covers while the unit is in automatic (not manual) mode.
struct Cover {
    int width;
    LockGroup group;
    bool alsoInAutomaticMode;
};
const Cover &cover(int ch);

// The frequency step a one-band reset gives each band.
int bandResetStep(int ch, int band);
constexpr int BandResetQ = 11;
// The steps of the microphone's first bands after a one-band reset.
constexpr int MicBandResetSteps[] = {119, 197, 274, 352};
}
