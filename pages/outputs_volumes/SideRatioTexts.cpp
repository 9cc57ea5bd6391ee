/*
 * Builds the list in two runs of 20 around the middle text.
 */
#include "SideRatioTexts.h"

namespace {
constexpr int Middle = 20;
constexpr int StepPercent = 5;
}

QStringList sideRatioTexts(const QString &right, const QString &both, const QString &left)
{
    QStringList texts;
    for (int i = 0; i < Middle; ++i)
        texts << right + QLatin1Char(' ') + QStringLiteral("%1%").arg(StepPercent * i, 2);
    texts << both;
    // Index 21 gives 95 %, index 40 gives 0 %; unlike the right side, nothing is padded.
    for (int i = Middle + 1; i <= 2 * Middle; ++i)
        texts << left + QLatin1Char(' ') + QStringLiteral("%1%").arg(StepPercent * (2 * Middle - i));
    return texts;
}
