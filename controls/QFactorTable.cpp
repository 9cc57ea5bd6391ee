/*
 * Formats a step's Q to four decimals: step 12 gives "9.4870".
 */
#include "QFactorTable.h"

#include "NumberText.h"

QString QFactorTable::text(int step)
{
    return NumberText::fixed(at(step), Decimals);
}
