#pragma once

#include "CPatternSpinBox.h"

// An EQ bandwidth step shown in octaves with three decimals.
class CEQQSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CEQQSpinBox(QWidget* parent = nullptr);

    virtual void setType(int type);

    // An empty text is no bandwidth: it never becomes a value.
    QValidator::State validate(QString& input, int& pos) const override;

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};
