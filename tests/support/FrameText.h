#pragma once

#include "ProtocolCommandTable.h"
#include "UnitEmulator.h"

#include <QString>
#include <QWidget>

// Reading what the window sent and naming what it shows, for the tests of
// the whole window's edits.
namespace frametext {

// A frame as its bytes: "20 00 01 …".
inline QString bytes(const unitemu::LoggedFrame &f)
{
    QString s = QString::asprintf("%02X", f.command);
    for (std::uint8_t b : f.data)
        s += QString::asprintf(" %02X", b);
    return s;
}

inline bool isBand(const unitemu::LoggedFrame &f, int ch, int band)
{
    return f.command == ProtocolCommand::PeqBand && f.data.size() > 1 && f.data[0] == ch && f.data[1] == band;
}

// The gain step a band frame carries.
inline int bandGain(const unitemu::LoggedFrame &f)
{
    return f.data.size() > 5 ? f.data[4] | (f.data[5] << 8) : -1;
}

// A widget's name with those of the named widgets that hold it.
inline QString nameOf(const QWidget *w)
{
    QString path = w->objectName();
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path = p->objectName() + QLatin1Char('/') + path;
    return path;
}

} // namespace frametext
