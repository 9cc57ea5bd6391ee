#pragma once

#include "LabelTable.h"

// The texts of the fixed value lists. A text's index in its table is the value
// its control stores and sends, so the order is part of the protocol.
// Built once, on first use; call ensureBuilt() before the first window.
class LabelTables
{
public:
    static constexpr int BandRows = 6;      // one per output channel
    static constexpr int BandColumns = 10;

    // The high-pass and low-pass lists of the output channels.
    enum FilterList {
        MicHighPass,
        MicLowPass,
        MusicHighPass,
        MusicLowPass,
        CenterHighPass,
        CenterLowPass,
        SurroundHighPass,
        SurroundLowPass,
        FilterListCount
    };

    static void ensureBuilt();

    // "-50%" … "0%" … "+50%", index i is i - 50 percent.
    static const LabelTable& PercentLabels();
    // Graphic-EQ band captions of a channel; an empty table for no channel.
    static const LabelTable& BandLabels(int channel);
    static const LabelTable& ReverbTypeLabels();
    static const LabelTable& filterList(FilterList list);

    static const LabelTable& MicHighPassLabels() { return filterList(MicHighPass); }
    static const LabelTable& MicLowPassLabels() { return filterList(MicLowPass); }
    static const LabelTable& MusicHighPassLabels() { return filterList(MusicHighPass); }
    static const LabelTable& MusicLowPassLabels() { return filterList(MusicLowPass); }
    static const LabelTable& CenterHighPassLabels() { return filterList(CenterHighPass); }
    static const LabelTable& CenterLowPassLabels() { return filterList(CenterLowPass); }
    static const LabelTable& SurroundHighPassLabels() { return filterList(SurroundHighPass); }
    static const LabelTable& SurroundLowPassLabels() { return filterList(SurroundLowPass); }

    // Other names the volume, program and setup pages use for the same tables.
    static const LabelTable& PercentStepLabels() { return PercentLabels(); }
    static const LabelTable& GeqBandLabels(int channel) { return BandLabels(channel); }
    static const LabelTable& MusicLowCutLabels() { return MusicHighPassLabels(); }
    static const LabelTable& CentreLowCutLabels() { return CenterHighPassLabels(); }
    static const LabelTable& CentreHighCutLabels() { return CenterLowPassLabels(); }
    static const LabelTable& SurroundLowCutLabels() { return SurroundHighPassLabels(); }
    static const LabelTable& SurroundHighCutLabels() { return SurroundLowPassLabels(); }
};
