#pragma once

#include <QString>

#include <array>
#include <optional>

// The unit's lock password: 1 to 4 ASCII letters or digits, blank-padded to
// four bytes. Every lock dialog and page encodes through here so that the
// same typed text always gives the same bytes.
namespace LockPassword {

using Bytes = std::array<unsigned char, 4>;

// The pattern the password edits accept while typing.
QString inputPattern();

// Empty when the text is empty, longer than four or holds anything but
// ASCII letters and digits.
std::optional<Bytes> encode(const QString &text);

// The four bytes packed as the model's password argument, byte 0 lowest.
int pack(const Bytes &bytes);

}
