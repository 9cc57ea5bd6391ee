#pragma once

#include <QStringList>

// The 41 texts of a left/right ratio, index 0 to 40: the right side's share
// from 0 % to 95 % (padded to two digits), both sides at 100 % at index 20,
// then the left side's share from 95 % down to 0 %.
QStringList sideRatioTexts(const QString &right, const QString &both, const QString &left);
