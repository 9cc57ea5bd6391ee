/*
 * Edits a bandwidth step as its text from the table, with one pattern and one maximum whatever
 * type is set. Text that does not parse counts as 0.0.
 */
#include "CEQQSpinBox.h"

#include "BandwidthTable.h"
#include "NumberText.h"

static QString bandwidthPattern()
{
    return QStringLiteral("([0-9]+\\.)?[0-9]?[0-9]?[0-9]*");
}

CEQQSpinBox::CEQQSpinBox(QWidget* parent)
    : CPatternSpinBox(bandwidthPattern(), parent)
{
    setType(0);
}

void CEQQSpinBox::setType(int)
{
    // Every kind of band edits the same bandwidth steps.
    setInputPattern(bandwidthPattern());
    setMaximum(BandwidthTable::LastStep);
}

QValidator::State CEQQSpinBox::validate(QString& input, int& pos) const
{
    // Each part of the pattern is optional, so empty text would match it; Intermediate lets typing
    // go on.
    if (input.isEmpty())
        return QValidator::Intermediate;
    return CPatternSpinBox::validate(input, pos);
}

QString CEQQSpinBox::textFromValue(int value) const
{
    return BandwidthTable::text(value);
}

int CEQQSpinBox::valueFromText(const QString& text) const
{
    return BandwidthTable::stepAtLeast(NumberText::parse(text).value_or(0.0));
}
