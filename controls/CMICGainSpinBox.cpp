/*
 * Fixes the shared half-step box to the microphone level's zero point.
 */
#include "CMICGainSpinBox.h"

#include "GainSteps.h"

CMICGainSpinBox::CMICGainSpinBox(QWidget* parent)
    : CHalfStepSpinBox(GainSteps::MicGainZero, 1, levelPattern(), parent)
{
}
