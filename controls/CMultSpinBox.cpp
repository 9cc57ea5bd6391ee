/*
 * Keeps only a type code and looks it up in MultTypeTable for each conversion, so text and reading
 * follow the code setType stored last.
 */
#include "CMultSpinBox.h"

#include "MultTypeTable.h"

CMultSpinBox::CMultSpinBox(QWidget* parent)
    : CPatternSpinBox(QString(), parent)
{
    // Inside a constructor the call reaches this class's setType, not an override further down.
    setType(0);
}

void CMultSpinBox::setType(int code)
{
    m_type = code;
    const MultTypeTable::Type* t = MultTypeTable::find(code);
    if (!t) {
        // Settings stay; only the shown text follows the new (empty) formatter.
        setSuffix(suffix());
        return;
    }
    setSuffix(t->suffix);
    setInputPattern(t->pattern);
    setMaximum(t->maximum);
}

QString CMultSpinBox::textFromValue(int value) const
{
    const MultTypeTable::Type* t = MultTypeTable::find(m_type);
    return t ? t->text(value) : QString();
}

int CMultSpinBox::valueFromText(const QString& text) const
{
    const MultTypeTable::Type* t = MultTypeTable::find(m_type);
    if (!t)
        return 0;
    // Text the type cannot read leaves the box at its current value.
    return t->read(text, readMatch(text)).value_or(value());
}
