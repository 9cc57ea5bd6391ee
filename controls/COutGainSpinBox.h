#pragma once

#include "CHalfStepSpinBox.h"

// Input gain in half decibels, 0 dB at 80.
class COutGainSpinBox : public CHalfStepSpinBox
{
    Q_OBJECT

public:
    explicit COutGainSpinBox(QWidget* parent = nullptr);
};
