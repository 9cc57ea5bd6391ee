#pragma once

#include "CPatternSpinBox.h"

// A compressor release step shown in seconds with three decimals.
class CCOMP_RELEASESpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CCOMP_RELEASESpinBox(QWidget* parent = nullptr);

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};
