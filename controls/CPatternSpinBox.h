#pragma once

#include <QRegularExpression>
#include <QSpinBox>
#include <QValidator>

// An integer spin box whose typed text is checked against a regular
// expression. The integer is always the device value; units live only in
// the text. Boxes with the same pattern share one compiled expression.
class CPatternSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit CPatternSpinBox(const QString& pattern, QWidget* parent = nullptr);

    // Acceptable when the whole text matches, intermediate when it can still
    // grow into a match, invalid otherwise. Prefix and suffix are included.
    QValidator::State validate(QString& input, int& pos) const override;

    // Open to the pages and reports that convert without a box on screen.
    using QSpinBox::textFromValue;
    using QSpinBox::valueFromText;

    // One pattern, compiled once for every box that uses it.
    struct Pattern
    {
        QRegularExpression loose; // as written: finds a match inside a text
        QRegularExpression whole; // anchored at both ends
    };

protected:
    // Replaces the input check.
    void setInputPattern(const QString& pattern);
    // The match a typed text is read from: the whole text when it matches,
    // else the first place in it where the pattern matches. Reading the whole
    // text first lets its groups take the split that uses every character
    // ("10ms" is 1 and its suffix, not 10 and an unread rest).
    QRegularExpressionMatch readMatch(const QString& text) const;

private:
    const Pattern* m_pattern = nullptr;
};
