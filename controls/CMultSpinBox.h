#pragma once

#include "CPatternSpinBox.h"

// A spin box whose unit, range, text and accepted input follow a type code
// (the effect page's parameter ids). A code it does not know shows every
// value as the empty text and reads every text as 0.
class CMultSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    explicit CMultSpinBox(QWidget* parent = nullptr);

    // Sets suffix, input check and maximum of a known code; the minimum and
    // the single step stay as they are.
    virtual void setType(int code);
    int type() const { return m_type; }

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;

private:
    int m_type = 0;
};
