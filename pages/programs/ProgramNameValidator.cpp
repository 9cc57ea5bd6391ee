#include "ProgramNameValidator.h"

#include "ProgramName.h"

QValidator::State ProgramNameValidator::validate(QString &input, int &) const
{
    return ProgramName::fits(input) ? Acceptable : Invalid;
}
