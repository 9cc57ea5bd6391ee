#include "ProgramName.h"

#include "TextCodec.h"

namespace ProgramName {

namespace {
// Encodes whole characters of name into out while they fit; returns how
// many UTF-16 units of name went in.
qsizetype encodeInto(const QString &name, Bytes &out)
{
    int used = 0;
    int chars = 0;
    qsizetype i = 0;
    for (; i < name.size() && chars < MaxChars; ++chars) {
        // One character: a surrogate pair stays together.
        const qsizetype len = (name.at(i).isHighSurrogate() && i + 1 < name.size()
                               && name.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QByteArray bytes = TextCodec::encode(QStringView(name).mid(i, len));
        if (used + bytes.size() > ByteLength)
            break;
        for (char b : bytes)
            out[used++] = std::uint8_t(b);
        i += len;
    }
    return i;
}
} // namespace

Bytes encode(const QString &name)
{
    Bytes out;
    out.fill(Pad);
    encodeInto(name, out);
    return out;
}

bool fits(const QString &name)
{
    Bytes out;
    return encodeInto(name, out) == name.size();
}

QString decode(const std::uint8_t *bytes, int length)
{
    if (!bytes || length <= 0)
        return QString();
    int end = 0;
    while (end < length && bytes[end] != 0)
        ++end;
    while (end > 0 && bytes[end - 1] == Pad)
        --end;
    return TextCodec::decode(QByteArrayView(reinterpret_cast<const char *>(bytes), end));
}

}
