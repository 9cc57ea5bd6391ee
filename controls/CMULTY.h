#pragma once

#include "CHalfStepSpinBox.h"

// Output level of a compressor curve point, counted down from the top (+6 dB at 0).
class CMULTY : public CHalfStepSpinBox
{
    Q_OBJECT

public:
    explicit CMULTY(QWidget* parent = nullptr);
};
