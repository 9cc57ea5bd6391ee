#pragma once

#include <QString>

#include <optional>

// Numbers as the unit's texts write them: "." as decimal point and no digit
// grouping, whatever the user's locale.
class NumberText
{
public:
    // Fixed-point text; never "-0.0".
    static QString fixed(double value, int decimals);
    // A plain decimal number ("-12.5", "3", "2."); nothing for any other text.
    static std::optional<double> parse(const QString& text);
    // Cuts toward zero, ignoring binary noise far below the typed precision
    // (so 2.3 * 10 counts as 23, not 22).
    static int trunc(double value);
};
