#pragma once

#include "CPatternSpinBox.h"

// A frequency step shown in hertz: one decimal below 100 Hz, whole hertz above.
class CFreqSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CFreqSpinBox(QWidget* parent = nullptr);

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};
