#pragma once

#include "CHalfStepSpinBox.h"

// Page level in half decibels, 0 dB at 60.
class COKGainSpinBox : public CHalfStepSpinBox
{
    Q_OBJECT

public:
    explicit COKGainSpinBox(QWidget* parent = nullptr);
};
