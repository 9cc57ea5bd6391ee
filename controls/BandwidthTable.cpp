/*
 * Converts octaves to steps and steps to text.
 */
#include "BandwidthTable.h"

#include "NumberText.h"
#include "TableLookup.h"

int BandwidthTable::stepAtLeast(double x)
{
    return firstStepAtLeast(Values, x);
}

int BandwidthTable::stepFor(double x)
{
    // Above 3.595 octaves the search gives 40, limited to 39.
    return clampStep(stepAtLeast(x));
}

QString BandwidthTable::text(int step)
{
    return NumberText::fixed(at(step), Decimals);
}
