#pragma once

#include <QString>

#include <array>
#include <optional>

class QLineEdit;
class QWidget;

// The unit's lock password, blank-padded to four bytes on the wire. Every
// lock dialog and page encodes through here so that the same typed text
// always gives the same bytes.
//
// Locking takes 1 to 4 ASCII letters or digits. Unlocking takes anything the
// unit may have been locked with by other software: nothing at all (four
// blanks) or 1 to 4 printable ASCII characters, so no unit stays locked
// beyond this editor's reach.
namespace LockPassword {

enum class Purpose { Lock, Unlock };

using Bytes = std::array<unsigned char, 4>;

// The pattern a password edit accepts while typing.
QString inputPattern(Purpose purpose);

// Empty when the text is not a password for `purpose`.
std::optional<Bytes> encode(const QString &text, Purpose purpose);

// The four bytes packed as the model's password argument, byte 0 lowest.
int pack(const Bytes &bytes);

// Sets up a password edit for `purpose`: four characters at most, masked,
// only what the purpose takes. Called again when the purpose changes.
void prepareEdit(QLineEdit *edit, Purpose purpose);

// The warning for a password that `encode` refused.
void showRefusal(QWidget *parent, Purpose purpose, bool chinese);

}
