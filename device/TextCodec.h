#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The one place where text becomes 8-bit bytes for the unit or a file, and
// back: program names, the parameter report. The unit's code page is GB18030.
namespace TextCodec {

// False only on a Qt build without the GB18030 converter; encode() then
// keeps ASCII and writes '?' for anything else, and decode() reads Latin-1.
bool isAvailable();

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

}
