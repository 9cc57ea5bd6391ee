#include "FrequencyTable.h"

int FrequencyTable::stepAtLeast(double hz)
{
    for (int i = 0; i < Count; ++i) {
        if (hertz(i) >= hz)
            return i;
    }
    return Count;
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
