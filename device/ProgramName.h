#pragma once

#include <QString>

#include <array>
#include <cstdint>

// A stored program's name as the unit keeps it: 15 bytes of GB18030 text,
// blank-padded.
namespace ProgramName {

constexpr int MaxChars = 15;  // what the name dialog lets the user type
constexpr int ByteLength = 15;
constexpr std::uint8_t Pad = 0x20;
using Bytes = std::array<std::uint8_t, ByteLength>;

// At most MaxChars characters, then as many whole characters as fit in
// ByteLength bytes; a character is never split, so a long Chinese name ends
// on a whole character and the rest is padding.
Bytes encode(const QString &name);

// Whether encode() keeps the whole name: at most MaxChars characters in at
// most ByteLength bytes.
bool fits(const QString &name);

// The bytes up to the first zero byte (or length), with the padding blanks
// at the end dropped.
QString decode(const std::uint8_t *bytes, int length);

}
