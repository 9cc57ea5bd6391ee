/*
 * Fixes the shared half-step box to the input gain's zero point.
 */
#include "COutGainSpinBox.h"

#include "GainSteps.h"

COutGainSpinBox::COutGainSpinBox(QWidget* parent)
    : CHalfStepSpinBox(GainSteps::OutGainZero, 1, levelPattern(), parent)
{
}
