#pragma once

#include <QValidator>

// Takes a program name only while it fits the unit's field whole: the
// field counts GB18030 bytes, so a box of 15 characters holds 15 Latin
// letters but only 7 Chinese characters. Input that would not fit is
// refused as it is typed or pasted, not cut off when it is sent.
class ProgramNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
