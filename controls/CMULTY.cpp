/*
 * Half-decibel output level counted downward: 12 reads 0 dB and 192 reads -90 dB.
 */
#include "CMULTY.h"

CMULTY::CMULTY(QWidget* parent)
    : CHalfStepSpinBox(12, -1, numberPattern(), parent)
{
    setMaximum(192);
}
