#pragma once

#include "CPatternSpinBox.h"

// A compressor attack step shown in milliseconds with two decimals.
class CCOMP_ATTACKSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CCOMP_ATTACKSpinBox(QWidget* parent = nullptr);

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};
