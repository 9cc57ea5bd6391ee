#include "CPatternSpinBox.h"

#include <QRegularExpressionValidator>

CPatternSpinBox::CPatternSpinBox(const QString& pattern, QWidget* parent)
    : QSpinBox(parent)
{
    setInputPattern(pattern);
}

QValidator::State CPatternSpinBox::validate(QString& input, int& pos) const
{
    return m_check->validate(input, pos);
}

QString CPatternSpinBox::inputPattern() const
{
    return m_check->regularExpression().pattern();
}

void CPatternSpinBox::setInputPattern(const QString& pattern)
{
    delete m_check;
    m_check = new QRegularExpressionValidator(QRegularExpression(pattern), this);
    m_whole = QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

QRegularExpressionMatch CPatternSpinBox::readMatch(const QString& text) const
{
    QRegularExpressionMatch whole = m_whole.match(text);
    if (whole.hasMatch())
        return whole;
    return m_check->regularExpression().match(text);
}
