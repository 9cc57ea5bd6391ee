#pragma once

#include "CPatternSpinBox.h"

// A spin box of half-decibel steps: value v shows as direction * (v - zero) / 2
// with one decimal, and a typed number x reads back as trunc(zero + direction * 2x).
class CHalfStepSpinBox : public CPatternSpinBox
{
    Q_OBJECT

public:
    static QString levelPattern();   // signed number, optional blanks, "dB"
    static QString numberPattern();  // signed number alone

    CHalfStepSpinBox(int zero, int direction, const QString& pattern, QWidget* parent);

    int zero() const { return m_zero; }

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;

private:
    int m_zero;
    int m_direction;
};
