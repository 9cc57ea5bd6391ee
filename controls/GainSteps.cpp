/*
 * Converts levels to steps and one-decimal texts; eqStep() rounds first, so -0.26 dB gives 147,
 * while halfDbStep() cuts 0.4 dB with zero point 80 down to 80.
 */
#include "GainSteps.h"

#include "NumberText.h"

#include <cmath>

int GainSteps::eqStep(double db)
{
    return NumberText::trunc(std::round(db * 10.0) + EqZero);
}

QString GainSteps::eqText(int step)
{
    return NumberText::fixed(eqDb(step), 1);
}

int GainSteps::halfDbStep(double db, int zero)
{
    return NumberText::trunc(2.0 * db + zero);
}

QString GainSteps::halfDbText(int value, int zero)
{
    return NumberText::fixed(halfDb(value, zero), 1);
}
