#pragma once

#include <QRegularExpressionMatch>
#include <QString>

#include <optional>

// The units of the multi-type spin box, one row per group of type codes
// (the parameter ids of the microphone effect page).
class MultTypeTable
{
public:
    struct Type {
        QString suffix;
        int maximum;
        QString pattern;
        QString (*text)(int value);
        // text is the whole display text, match what the box's pattern found
        // in it; no result keeps the box's current value.
        std::optional<int> (*read)(const QString& text, const QRegularExpressionMatch& match);
    };

    // The row of a type code; nullptr for a code the table does not know.
    static const Type* find(int code);
};
