#pragma once

#include "CPatternSpinBox.h"

// An EQ bandwidth step shown in octaves with three decimals.
class CEQQSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CEQQSpinBox(QWidget* parent = nullptr);

    virtual void setType(int type);

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};
