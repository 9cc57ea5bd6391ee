#pragma once

#include "CHalfStepSpinBox.h"

// Input level of a compressor curve point: 180 is 0 dB, 192 is +6 dB.
class CMULTX : public CHalfStepSpinBox
{
    Q_OBJECT

public:
    explicit CMULTX(QWidget* parent = nullptr);
};
