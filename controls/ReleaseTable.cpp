/*
 * Turns seconds into steps and steps into text.
 */
#include "ReleaseTable.h"

#include "NumberText.h"
#include "TableLookup.h"

int ReleaseTable::stepAtLeast(double x)
{
    return firstStepAtLeast(Values, x);
}

int ReleaseTable::stepFor(double x)
{
    // Above 5.0 the search returns 128, cut here to 127.
    return clampStep(stepAtLeast(x));
}

QString ReleaseTable::text(int step)
{
    return NumberText::fixed(at(step), Decimals);
}
