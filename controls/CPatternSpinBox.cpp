#include "CPatternSpinBox.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace {
// Its entries stay (the program uses about ten patterns) and do not move,
// so a box may keep a pointer to its own.
const CPatternSpinBox::Pattern* sharedPattern(const QString& text)
{
    static std::map<QString, CPatternSpinBox::Pattern> cache;
    // Protects cache.
    static QMutex cacheLock;
    const QMutexLocker lock(&cacheLock);
    auto found = cache.find(text);
    if (found == cache.end()) {
        CPatternSpinBox::Pattern made{QRegularExpression(text),
                                      QRegularExpression(QRegularExpression::anchoredPattern(text))};
        found = cache.emplace(text, std::move(made)).first;
    }
    return &found->second;
}
}

CPatternSpinBox::CPatternSpinBox(const QString& pattern, QWidget* parent)
    : QSpinBox(parent)
{
    setInputPattern(pattern);
}

QValidator::State CPatternSpinBox::validate(QString& input, int& pos) const
{
    // As a regular expression validator: an empty pattern takes anything.
    if (m_pattern->loose.pattern().isEmpty())
        return QValidator::Acceptable;
    // The box showing its own value, as on every setValue and setRange: no
    // pattern is run (nor compiled) for it.
    if (input == prefix() + textFromValue(value()) + suffix())
        return QValidator::Acceptable;
    const QRegularExpressionMatch m =
        m_pattern->whole.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (m.hasMatch())
        return QValidator::Acceptable;
    if (input.isEmpty() || m.hasPartialMatch())
        return QValidator::Intermediate;
    // The suffix stays put while the number before it is typed: a sign or a
    // point typed first ("-dBu") is one digit short of a value ("-0dBu").
    const QString unit = suffix();
    if (!unit.isEmpty() && input.endsWith(unit)) {
        const QString typed = input.chopped(unit.size());
        if (m_pattern->whole.match(typed + QLatin1Char('0') + unit).hasMatch())
            return QValidator::Intermediate;
    }
    pos = int(input.size());
    return QValidator::Invalid;
}

void CPatternSpinBox::setInputPattern(const QString& pattern)
{
    m_pattern = sharedPattern(pattern);
}

QRegularExpressionMatch CPatternSpinBox::readMatch(const QString& text) const
{
    QRegularExpressionMatch whole = m_pattern->whole.match(text);
    if (whole.hasMatch())
        return whole;
    return m_pattern->loose.match(text);
}
