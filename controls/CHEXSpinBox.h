#pragma once

#include "CPatternSpinBox.h"

// One byte shown as two upper-case hexadecimal digits.
class CHEXSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CHEXSpinBox(QWidget* parent = nullptr);

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};
