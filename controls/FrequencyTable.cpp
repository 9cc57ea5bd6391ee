#include "FrequencyTable.h"

namespace {
constexpr bool rises()
{
    for (int i = 1; i < FrequencyTable::Count; ++i) {
        if (!(FrequencyTable::hertz(i - 1) < FrequencyTable::hertz(i)))
            return false;
    }
    return true;
}
// Curves look up every pixel's frequency, so the search must be a bisection.
static_assert(rises(), "the frequency steps must rise for the search to work");
}

int FrequencyTable::stepAtLeast(double hz)
{
    int lo = 0;
    int hi = Count; // first step at least hz lies in [lo, hi]
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (hertz(mid) >= hz)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int FrequencyTable::stepFor(double hz)
{
    return clampStep(stepAtLeast(hz));
}

QString FrequencyTable::text(int step)
{
    const int s = clampStep(step);
    const std::uint32_t n = Integer[s];
    if (s < FirstWholeHertzStep)
        return QString::number(n / 10) + QLatin1Char('.') + QString::number(n % 10);
    return QString::number(n);
}
