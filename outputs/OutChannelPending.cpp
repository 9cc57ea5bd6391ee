/*
 * Sets the values the pending edits start from and scans them for work left; the counts start at
 * zero, so a starting value alone makes nothing due.
 */
#include "OutChannelPending.h"

#include "GainSteps.h"

namespace {
constexpr int InitialHighPass = 35;
constexpr int InitialLowPass = 394;
}

OutChannelPending::OutChannelPending()
{
    // The other kinds of edit keep the default value 0.
    for (int c = 0; c < Channels; ++c) {
        for (PendingEdit &e : geq[c])
            e.value = GainSteps::EqZero;
        highPass[c].value = InitialHighPass;
        lowPass[c].value = InitialLowPass;
    }
}

bool OutChannelPending::anyDue() const
{
    auto due = [](const PendingEdit &e) { return e.count > 0 || e.unsent; };
    for (int c = 0; c < Channels; ++c) {
        if (due(highPass[c]) || due(lowPass[c]))
            return true;
        for (int b = 0; b < Bands; ++b)
            if (due(freq[c][b]) || due(gain[c][b]) || due(q[c][b]) || due(bandReset[c][b]) || due(geq[c][b]))
                return true;
    }
    return false;
}
