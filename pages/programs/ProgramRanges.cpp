/*
 * Sorts its own copy of the numbers, drops repeats and joins neighbours into runs, so 20, 3, 17,
 * 19, 18 gives "3, 17-20".
 */
#include "ProgramRanges.h"

#include <QStringList>

#include <algorithm>

QString programRanges(std::vector<int> programs)
{
    std::sort(programs.begin(), programs.end());
    // A repeat would break a run: 3, 3, 4 would read "3, 3-4".
    programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
    QStringList runs;
    for (std::size_t i = 0; i < programs.size();) {
        std::size_t j = i;
        while (j + 1 < programs.size() && programs[j + 1] == programs[j] + 1)
            ++j;
        runs << (j == i ? QString::number(programs[i])
                        : QStringLiteral("%1-%2").arg(programs[i]).arg(programs[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}
