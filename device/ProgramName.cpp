#include "ProgramName.h"

#include "TextCodec.h"

namespace ProgramName {

Bytes encode(const QString &name)
{
    Bytes out;
    out.fill(Pad);
    int used = 0;
    int chars = 0;
    for (qsizetype i = 0; i < name.size() && chars < MaxChars; ++chars) {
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
    return out;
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
