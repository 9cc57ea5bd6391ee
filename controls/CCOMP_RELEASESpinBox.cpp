/*
 * Shows a release step as the table's text and turns typed text back into a step; text that fails
 * the pattern leaves the current value in place.
 */
#include "CCOMP_RELEASESpinBox.h"

#include "NumberText.h"
#include "ReleaseTable.h"

CCOMP_RELEASESpinBox::CCOMP_RELEASESpinBox(QWidget* parent)
    : CPatternSpinBox(QStringLiteral("([0-9]+\\.)?[0-9]*[0-9]*[0-9]*(s)?"), parent)
{
}

QString CCOMP_RELEASESpinBox::textFromValue(int value) const
{
    return ReleaseTable::text(value);
}

int CCOMP_RELEASESpinBox::valueFromText(const QString& text) const
{
    if (!readMatch(text).hasMatch())
        return value();
    QString number = text;
    // The number parser gets the bare digits: "1.250s" becomes "1.250".
    number.remove(QLatin1Char('s'));
    return ReleaseTable::stepAtLeast(NumberText::parse(number).value_or(0.0));
}
