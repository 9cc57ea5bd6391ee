/*
 * Turns pixel positions of a dragged marker into frequency steps, gain steps and filter positions,
 * without keeping state. A horizontal position first becomes a step from 0 to LastStep. The filter
 * functions then either limit that step for the sub output, look its frequency up in the channel's
 * rising list, or return it unchanged where the channel has no list.
 */
#include "GraphDragRules.h"

#include "ChannelIndex.h"
#include "CrossoverStepTable.h"
#include "FrequencyTable.h"
#include "GainSteps.h"
#include "OutChannelTables.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int LastStep = FrequencyTable::LastStep;

// The entry just before `end` in a rising list; the first when there is none.
int lastEntryBefore(const std::vector<double> &list, std::vector<double>::const_iterator end)
{
    return std::max(0, int(end - list.begin()) - 1);
}

// The result is not clamped, so that lowPassPosition can tell a marker beyond the plot from one on
// the last step. The product is taken in 64 bits, and a width of 1 or less gives 0 instead of a
// division by zero.
long long rawStep(int x, int width)
{
    return width > 1 ? (static_cast<long long>(x) * LastStep) / (width - 1) : 0;
}
}

namespace GraphDragRules {

int stepAt(int x, int width)
{
    return int(std::clamp<long long>(rawStep(x, width), 0, LastStep));
}

int limitBandStep(int ch, int type, int step)
{
    const bool sub = ch == ChannelIndex::Sub;
    int lo = 35;
    int hi = LastStep;
    switch (type) {
    case 0: hi = sub ? 274 : LastStep; break;
    case 1: hi = sub ? 238 : 382; break;
    case 2: lo = sub ? 238 : 65; break;
    case 3: lo = 367; break;
    default: break;
    }
    return std::clamp(step, lo, hi);
}

double gainDbAt(int y, int height)
{
    if (height <= 1)
        return 0.0;
    // The plot's height spans 36 dB with 0 dB in the middle: at height 361, y = 60 gives (180 -
    // 60) * 36 / 360 = 12 dB.
    const double db = (height / 2 - y) * 36.0 / (height - 1);
    return std::clamp(db, -15.0, 12.0);
}

int gainStepFor(double db, int type)
{
    if (type == 3)
        return GainSteps::EqZero;
    // Steps are tenths of a dB, cut towards zero: 3.27 dB gives EqZero + 32.
    return GainSteps::EqZero - int(std::trunc(-10.0 * db));
}

int highPassPosition(int ch, int x, int width, int lowPassNow)
{
    const int s = stepAt(x, width);
    if (ch == ChannelIndex::Sub)
        return OutChannelTables::subHighPass(s, lowPassNow);
    if (!CrossoverStepTable::hasLists(ch))
        return s;
    const auto &list = CrossoverStepTable::highPass(ch);
    // lower_bound picks the entry strictly below the frequency: with 18, 20, 25 in the list,
    // exactly 25 Hz gives position 1, which is 20 Hz.
    return lastEntryBefore(list, std::lower_bound(list.begin(), list.end(), FrequencyTable::hertz(s)));
}

int lowPassPosition(int ch, int x, int width, int highPassNow)
{
    const int s = stepAt(x, width);
    if (ch == ChannelIndex::Sub)
        return OutChannelTables::subLowPass(s, highPassNow);
    if (!CrossoverStepTable::hasLists(ch))
        return s;
    const auto &list = CrossoverStepTable::lowPass(ch);
    // At or past the right edge the filter is switched off.
    if (rawStep(x, width) >= LastStep + 1)
        return int(list.size()) - 1;
    // upper_bound lets an exact match keep its own entry, unlike the high-pass search.
    return lastEntryBefore(list, std::upper_bound(list.begin(), list.end(), FrequencyTable::hertz(s)));
}
}
