/*
 * Shows an attack step as the table's text and turns typed text back into a step; text that fails
 * the pattern leaves the current value in place.
 */
#include "CCOMP_ATTACKSpinBox.h"

#include "AttackTable.h"
#include "NumberText.h"

CCOMP_ATTACKSpinBox::CCOMP_ATTACKSpinBox(QWidget* parent)
    : CPatternSpinBox(QStringLiteral("([0-9]+\\.)?[0-9]*(ms)?"), parent)
{
}

QString CCOMP_ATTACKSpinBox::textFromValue(int value) const
{
    return AttackTable::text(value);
}

int CCOMP_ATTACKSpinBox::valueFromText(const QString& text) const
{
    if (!readMatch(text).hasMatch())
        return value();
    // Takes the two letters of the unit as one match: "12.50ms" becomes "12.50".
    static const QRegularExpression unit(QStringLiteral("[ms]."));
    QString number = text;
    number.remove(unit);
    return AttackTable::stepAtLeast(NumberText::parse(number).value_or(0.0));
}
