/*
 * Converts milliseconds to steps and steps to text.
 */
#include "AttackTable.h"

#include "NumberText.h"
#include "TableLookup.h"

int AttackTable::stepAtLeast(double x)
{
    return firstStepAtLeast(Values, x);
}

int AttackTable::stepFor(double x)
{
    // Above 100 ms the search gives 128, limited to 127.
    return clampStep(stepAtLeast(x));
}

QString AttackTable::text(int step)
{
    return NumberText::fixed(at(step), Decimals);
}
