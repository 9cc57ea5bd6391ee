/*
 * Turns typed passwords into the four bytes and the integer that a lock request carries, with
 * separate rules for locking and unlocking.
 */
#include "LockPassword.h"

#include "WarningBox.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace LockPassword {

namespace {
bool isLetterOrDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isPrintableAscii(char16_t c)
{
    return c >= 0x20 && c <= 0x7E;
}
}

// Allows zero characters even for locking, since the field must be able to stand empty while
// typing; encode is what refuses the empty text.
QString inputPattern(Purpose purpose)
{
    return purpose == Purpose::Lock ? QStringLiteral("[A-Za-z0-9]{0,4}") : QStringLiteral("[\\x20-\\x7E]{0,4}");
}

// "ab" becomes 61 62 20 20 in hex, and an empty unlock text becomes four blanks. One character
// outside the allowed set refuses the whole text.
std::optional<Bytes> encode(const QString &text, Purpose purpose)
{
    if (text.size() > 4 || (purpose == Purpose::Lock && text.isEmpty()))
        return std::nullopt;
    const auto allowed = purpose == Purpose::Lock ? isLetterOrDigit : isPrintableAscii;
    Bytes bytes{' ', ' ', ' ', ' '};
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!allowed(c))
            return std::nullopt;
        bytes[std::size_t(i)] = static_cast<unsigned char>(c);
    }
    return bytes;
}

// The bytes 61 62 20 20 give 0x20206261. The shifts are done unsigned so that the top byte cannot
// overflow a signed int.
int pack(const Bytes &bytes)
{
    unsigned int v = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        v |= unsigned(bytes[i]) << (8 * i);
    return static_cast<int>(v);
}

void prepareEdit(QLineEdit *edit, Purpose purpose)
{
    if (!edit)
        return;
    edit->setMaxLength(4);
    edit->setEchoMode(QLineEdit::Password);
    // setValidator does not delete the validator it replaces, so the old one is removed here once
    // the edit no longer uses it.
    const QValidator *old = edit->validator();
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(inputPattern(purpose)), edit));
    delete old;
}

void showRefusal(QWidget *parent, Purpose purpose, bool chinese)
{
    const bool lock = purpose == Purpose::Lock;
    showWarning(parent, chinese ? QStringLiteral("密码") : QStringLiteral("Password"),
                lock ? (chinese ? QStringLiteral("请输入1到4位字母或数字的密码。")
                                : QStringLiteral("Enter a password of 1 to 4 letters or digits."))
                     : (chinese ? QStringLiteral("请输入不超过4位的英文字符密码。")
                                : QStringLiteral("Enter a password of at most 4 ASCII characters.")));
}

}
