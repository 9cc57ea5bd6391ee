#include "ProgramNameValidator.h"

#include "ProgramName.h"

QValidator::State ProgramNameValidator::validate(QString &input, int &pos) const
{
    // What was just typed or pasted ends at the cursor: it loses its last
    // characters, whole ones, until the name fits. The text around it fitted
    // before, so the cut never reaches it.
    while (!ProgramName::fits(input) && pos > 0) {
        const int len = pos > 1 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate() ? 2 : 1;
        input.remove(pos - len, len);
        pos -= len;
    }
    return ProgramName::fits(input) ? Acceptable : Invalid;
}
