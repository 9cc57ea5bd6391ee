/*
 * Edits a byte as hexadecimal digits.
 */
#include "CHEXSpinBox.h"

CHEXSpinBox::CHEXSpinBox(QWidget* parent)
    : CPatternSpinBox(QStringLiteral("[0-9A-Fa-f]{1,2}"), parent)
{
    setRange(0, 255);
}

QString CHEXSpinBox::textFromValue(int value) const
{
    // Pads with a zero, so 10 shows as "0A".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int CHEXSpinBox::valueFromText(const QString& text) const
{
    bool ok = false;
    const int v = text.toInt(&ok, 16);
    // Empty text does not convert and reads as 0.
    return ok ? v : 0;
}
