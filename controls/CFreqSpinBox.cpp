/*
 * Shows a frequency step as the table's text and looks typed hertz up again; text that fails the
 * pattern counts as 0.0.
 */
#include "CFreqSpinBox.h"

#include "FrequencyTable.h"
#include "NumberText.h"

CFreqSpinBox::CFreqSpinBox(QWidget* parent)
    : CPatternSpinBox(QStringLiteral("(([0-9]+(\\.))?[0-9]*)(\\s*)(Hz)?"), parent)
{
}

QString CFreqSpinBox::textFromValue(int value) const
{
    return FrequencyTable::text(value);
}

int CFreqSpinBox::valueFromText(const QString& text) const
{
    const QRegularExpressionMatch m = readMatch(text);
    // The first group leaves out blanks and unit: "440 Hz" gives "440".
    const double hz = m.hasMatch() ? NumberText::parse(m.captured(1)).value_or(0.0) : 0.0;
    return FrequencyTable::stepAtLeast(hz);
}
