/*
 * Fixes the shared half-step box to the sub level's zero point.
 */
#include "CSUBGainSpinBox.h"

#include "GainSteps.h"

CSUBGainSpinBox::CSUBGainSpinBox(QWidget* parent)
    : CHalfStepSpinBox(GainSteps::SubGainZero, 1, levelPattern(), parent)
{
}
