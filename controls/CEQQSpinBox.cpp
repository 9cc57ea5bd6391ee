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

QString CEQQSpinBox::textFromValue(int value) const
{
    return BandwidthTable::text(value);
}

int CEQQSpinBox::valueFromText(const QString& text) const
{
    return BandwidthTable::stepAtLeast(NumberText::parse(text).value_or(0.0));
}
