/*
 * Fixes the shared half-step box to the page level's zero point.
 */
#include "COKGainSpinBox.h"

#include "GainSteps.h"

COKGainSpinBox::COKGainSpinBox(QWidget* parent)
    : CHalfStepSpinBox(GainSteps::OkGainZero, 1, levelPattern(), parent)
{
}
