/*
 * Supplies the filter frequencies in hertz for a channel and a list position. The lists are built
 * together on first use and then shared as constants, so references handed out stay valid for the
 * rest of the program. A lookup first checks that the channel has lists, then holds the position
 * to the list's ends. A channel without lists gets an empty list and the frequency 0.
 */
#include "CrossoverStepTable.h"

#include "ChannelIndex.h"

#include <algorithm>

namespace {
using List = std::vector<double>;

// `first` (if any), then from..to in steps of `step`, then `last` (if any).
List range(double first, int from, int to, int step, double last)
{
    List out;
    if (first > 0)
        out.push_back(first);
    // Both ends are included: range(18, 20, 200, 5, 0) gives 18, then the 37 values 20 to 200, so
    // 38 entries.
    for (int hz = from; hz <= to; hz += step)
        out.push_back(hz);
    if (last > 0)
        out.push_back(last);
    return out;
}

List centreLowPass()
{
    List out = range(0, 2500, 20500, 500, 0);
    // The replacements keep the list rising (7500, 8010, 8500), which the binary searches over
    // these lists need.
    std::replace(out.begin(), out.end(), 8000.0, 8010.0);
    std::replace(out.begin(), out.end(), 12000.0, 12010.0);
    return out;
}

struct Lists {
    List highPass[ChannelIndex::Count];
    List lowPass[ChannelIndex::Count];
};

const Lists &lists()
{
    // Channels not filled here keep empty lists.
    static const Lists l = [] {
        Lists t;
        t.highPass[ChannelIndex::Microphone] = range(0, 20, 200, 5, 0);
        t.lowPass[ChannelIndex::Microphone] = range(12010, 12500, 20000, 500, 0);
        t.highPass[ChannelIndex::Music] = range(18, 20, 200, 5, 0);
        t.lowPass[ChannelIndex::Music] = range(8010, 8500, 20000, 500, 21000);
        t.highPass[ChannelIndex::Centre] = range(18, 20, 300, 5, 0);
        t.lowPass[ChannelIndex::Centre] = centreLowPass();
        t.highPass[ChannelIndex::Surround] = range(19, 50, 1000, 5, 0);
        t.lowPass[ChannelIndex::Surround] = range(8010, 8500, 16000, 500, 20500);
        return t;
    }();
    return l;
}

const List &empty()
{
    static const List none;
    return none;
}

double at(const List &list, int position)
{
    // An empty list must leave here, because the clamp below would get an upper bound of -1, under
    // its lower bound.
    if (list.empty())
        return 0.0;
    return list[std::size_t(std::clamp(position, 0, int(list.size()) - 1))];
}
}

namespace CrossoverStepTable {

bool hasLists(int ch)
{
    return ch == ChannelIndex::Microphone || ch == ChannelIndex::Music || ch == ChannelIndex::Centre
           || ch == ChannelIndex::Surround;
}

const std::vector<double> &highPass(int ch)
{
    // The check comes before the indexing, so a channel number outside the arrays ends at the
    // empty list.
    return hasLists(ch) ? lists().highPass[ch] : empty();
}

const std::vector<double> &lowPass(int ch)
{
    return hasLists(ch) ? lists().lowPass[ch] : empty();
}

double highPassHertz(int ch, int position)
{
    return at(highPass(ch), position);
}

double lowPassHertz(int ch, int position)
{
    return at(lowPass(ch), position);
}
}
