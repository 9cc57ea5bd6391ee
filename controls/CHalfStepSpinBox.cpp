/*
 * Converts between steps and half-decibel levels around a zero step, in either direction. Text
 * without a usable number keeps the current value.
 */
#include "CHalfStepSpinBox.h"

#include "NumberText.h"

QString CHalfStepSpinBox::levelPattern()
{
    return QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dB)");
}

QString CHalfStepSpinBox::numberPattern()
{
    return QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)");
}

// Any negative direction counts as -1 and the rest, 0 included, as 1.
CHalfStepSpinBox::CHalfStepSpinBox(int zero, int direction, const QString& pattern, QWidget* parent)
    : CPatternSpinBox(pattern, parent), m_zero(zero), m_direction(direction < 0 ? -1 : 1)
{
}

QString CHalfStepSpinBox::textFromValue(int value) const
{
    return NumberText::fixed(m_direction * (value - m_zero) * 0.5, 1);
}

int CHalfStepSpinBox::valueFromText(const QString& text) const
{
    const QRegularExpressionMatch m = readMatch(text);
    if (!m.hasMatch())
        return value();
    // A lone sign or no digits yet is half-typed input, not a level.
    const auto x = NumberText::parse(m.captured(1));
    if (!x)
        return value();
    // With zero 20 and direction -1, step 25 shows as -2.5 and reads back as 20 + 5 = 25.
    return NumberText::trunc(m_zero + m_direction * 2.0 * *x);
}
