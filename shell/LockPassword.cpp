/*
 * Turns typed text into four fixed bytes and those into one int. encode is the real gate:
 * inputPattern also matches empty text, which encode refuses.
 */
#include "LockPassword.h"

namespace LockPassword {

QString inputPattern()
{
    return QStringLiteral("[A-Za-z0-9]{0,4}");
}

std::optional<Bytes> encode(const QString &text)
{
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    Bytes bytes{' ', ' ', ' ', ' '};
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!ok)
            return std::nullopt;
        bytes[std::size_t(i)] = static_cast<unsigned char>(c);
    }
    return bytes;
}

int pack(const Bytes &bytes)
{
    // "12" becomes 31 32 20 20 in hex and packs to 0x20203231.
    unsigned int v = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        v |= unsigned(bytes[i]) << (8 * i);
    return static_cast<int>(v);
}

}
