#pragma once

#include "CHalfStepSpinBox.h"

// Sub level in half decibels, 0 dB at 40.
class CSUBGainSpinBox : public CHalfStepSpinBox
{
    Q_OBJECT

public:
    explicit CSUBGainSpinBox(QWidget* parent = nullptr);
};
