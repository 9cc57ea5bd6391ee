/*
 * Converts between Qt strings and GB18030 bytes. Both directions build a converter and check it
 * before use; when it isn't valid, they share one logged warning per run and go on with a simpler
 * conversion.
 */
#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtDebug>

#include <atomic>

namespace {
constexpr const char *CodecName = "GB18030";

void warnUnavailableOnce()
{
    static std::atomic<bool> warned{false};
    // exchange() returns the old value, so just one of several racing threads sees false and logs.
    if (!warned.exchange(true)) {
        qWarning("GB18030 text conversion is not available in this Qt build; "
                 "non-ASCII names and texts are written as '?'");
    }
}
}

namespace TextCodec {

bool isAvailable()
{
    return QStringEncoder(CodecName).isValid();
}

QByteArray encode(QStringView text)
{
    // A fresh encoder per call: converters carry state and this may run on
    // any thread.
    QStringEncoder encoder(CodecName);
    if (encoder.isValid())
        return encoder.encode(text);
    warnUnavailableOnce();
    QByteArray out;
    out.reserve(text.size());
    // Works per UTF-16 unit: a character held as two surrogates becomes two '?'.
    for (QChar c : text)
        out.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    return out;
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(CodecName);
    if (decoder.isValid())
        return decoder.decode(bytes);
    warnUnavailableOnce();
    return QString::fromLatin1(bytes.data(), bytes.size());
}

}
