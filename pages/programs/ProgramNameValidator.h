#pragma once

#include <QValidator>

// Keeps a program name within the unit's field: the field counts GB18030
// bytes, so a box of 15 characters holds 15 Latin letters but only 7
// Chinese characters. What is typed or pasted is cut where the field is
// full: a character typed into a full box is refused, a pasted name keeps
// what fits of it, and the rest of the name stays as it was.
class ProgramNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
