#pragma once

#include "CHalfStepSpinBox.h"

// Microphone level in half decibels, 0 dB at 48.
class CMICGainSpinBox : public CHalfStepSpinBox
{
    Q_OBJECT

public:
    explicit CMICGainSpinBox(QWidget* parent = nullptr);
};
