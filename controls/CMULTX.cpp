/*
 * Half-decibel input level: the top value 192 reads (192 - 180) / 2 = +6 dB.
 */
#include "CMULTX.h"

CMULTX::CMULTX(QWidget* parent)
    : CHalfStepSpinBox(180, 1, numberPattern(), parent)
{
    setMaximum(192);
}
