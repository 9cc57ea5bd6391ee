/*
 * Holds per-output constants for the channel panel and builds its filter choice texts from them.
 * The tables are indexed by channel number, so their rows must stay in the order of ChannelIndex.
 * The accessors check the channel before indexing: views and covers fall back to the main output,
 * choice lists to an empty list. Reset steps come from a microphone, centre or common table, then
 * pass through an upper limit.
 */
#include "OutChannelTables.h"

#include "LabelTables.h"

#include <algorithm>
#include <iterator>

namespace OutChannelTables {
namespace {

constexpr FilterView Views[ChannelIndex::Count] = {
    {FilterKind::List, true, true, true, true, true},          // microphone
    {FilterKind::List, true, true, false, false, true},        // music
    {FilterKind::Frequency, true, false, true, false, false},  // sub
    {FilterKind::List, true, true, true, true, false},         // centre
    {FilterKind::List, true, true, true, true, false},         // surround
    {FilterKind::None, false, false, false, false, false},     // main
};

// A choice list: entries first..last of a label table, each followed by
// suffix, with an off entry in front or behind.
enum class Off { None, First, Last };
// Both ends of the range are included, so first 0 with last -1 stands for an output without
// choices.
struct ChoiceRecipe {
    LabelTables::FilterList list;
    int first;
    int last;
    const char *suffix;
    Off off;
    const char *offText;
};

// An entry's position here must mean the same position in CrossoverStepTable. The music row gives
// one off entry plus labels 1 to 37, which matches the 38 frequencies of its high-pass list.
// Changing a range on one side shifts or cuts the choices on the other.
constexpr ChoiceRecipe HighPass[ChannelIndex::Count] = {
    {LabelTables::MicHighPass, 0, 36, "Hz", Off::None, ""},
    {LabelTables::MusicHighPass, 1, 37, "Hz", Off::First, "关"},
    {LabelTables::FilterListCount, 0, -1, "", Off::None, ""},
    {LabelTables::CenterHighPass, 1, 57, "", Off::First, "关"},
    {LabelTables::SurroundHighPass, 1, 191, "", Off::First, "关闭"},
    {LabelTables::FilterListCount, 0, -1, "", Off::None, ""},
};

// The counts follow the low-pass frequency lists in the same way: the surround row has 17 labels
// and an off entry behind them, for 18 frequencies.
constexpr ChoiceRecipe LowPass[ChannelIndex::Count] = {
    {LabelTables::MicLowPass, 0, 16, "KHz", Off::None, ""},
    {LabelTables::MusicLowPass, 0, 24, "KHz", Off::Last, "关"},
    {LabelTables::FilterListCount, 0, -1, "", Off::None, ""},
    {LabelTables::CenterLowPass, 0, 35, "", Off::Last, "关"},
    {LabelTables::SurroundLowPass, 0, 16, "", Off::Last, "关闭"},
    {LabelTables::FilterListCount, 0, -1, "", Off::None, ""},
};

QStringList build(const ChoiceRecipe &r, int language)
{
    QStringList texts;
    const LabelTable &table = LabelTables::filterList(r.list);
    const QString suffix = QString::fromUtf8(r.suffix);
    for (int i = r.first; i <= r.last; ++i)
        texts.append(table.at(i) + suffix);
    // Language 0 takes the English word; any other language takes the recipe's own text, stored as
    // UTF-8.
    const QString off = language == 0 ? QStringLiteral("Off") : QString::fromUtf8(r.offText);
    if (r.off == Off::First)
        texts.prepend(off);
    else if (r.off == Off::Last)
        texts.append(off);
    return texts;
}

constexpr Cover Covers[ChannelIndex::Count] = {
    {830, LockGroup::MicParameters, false},
    {620, LockGroup::MusicParameters, false},
    {400, LockGroup::SubParameters, true},
    {460, LockGroup::CentreParameters, true},
    {400, LockGroup::EffectParameters, false},
    {500, LockGroup::MusicPitch, true},
};

constexpr int CommonResetSteps[BandSlots] = {72, 96, 119, 143, 166, 191, 214, 238, 263, 286, 310, 334, 358, 382, 394};
constexpr int CentreResetSteps[BandSlots] = {166, 214, 263, 310, 358, 382, 394, 394, 394, 394, 394, 394, 394, 394, 394};
// The unit refuses the last step for a reset band.
constexpr int HighestResetStep = 393;
}

const FilterView &filterView(int ch)
{
    // The main row has FilterKind::None, so an unknown channel is described as having no filter
    // controls.
    return Views[ChannelIndex::isValid(ch) ? ch : ChannelIndex::Main];
}

QStringList highPassChoices(int ch, int language)
{
    return ChannelIndex::isValid(ch) ? build(HighPass[ch], language) : QStringList();
}

QStringList lowPassChoices(int ch, int language)
{
    return ChannelIndex::isValid(ch) ? build(LowPass[ch], language) : QStringList();
}

const Cover &cover(int ch)
{
    return Covers[ChannelIndex::isValid(ch) ? ch : ChannelIndex::Main];
}

int bandResetStep(int ch, int band)
{
    // A band outside the arrays gives step 0.
    if (band < 0 || band >= BandSlots)
        return 0;
    constexpr int micSpecial = int(std::size(MicBandResetSteps));
    // The microphone's own table covers bands 0 to 3; from band 4 on it uses the common steps,
    // starting with 166.
    if (ch == ChannelIndex::Microphone && band < micSpecial)
        return MicBandResetSteps[band];
    const int step = (ch == ChannelIndex::Centre ? CentreResetSteps : CommonResetSteps)[band];
    // The last common band is stored as 394 and comes out as 393, as do the centre's bands from
    // index 6 on.
    return std::min(step, HighestResetStep);
}
}
