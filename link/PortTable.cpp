/*
 * Turns a port number into a device path, from built-in ranges or from a list in the environment.
 * The current table is chosen anew at each call, and the last parsed text is kept with its table
 * under a lock. Callers get a copy, so a later change of the environment leaves a table they
 * already hold as it was.
 */
#include "PortTable.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

// A run of ports whose device numbers count from 0: port 35 is 33 + 2, so /dev/ttyUSB2.
struct DefaultRange
{
    int firstPort;
    int count;
    const char *prefix;
};

constexpr DefaultRange defaultRanges[] = {
    {1, 32, "/dev/ttyS"},
    {33, 32, "/dev/ttyUSB"},
    {65, 32, "/dev/ttyACM"},
    {97, 4, "/dev/rfcomm"},
};

// Protects lastText and lastTable.
QMutex lastLock;
// The environment value parsed last, and its table.
QString lastText;
PortTable lastTable;
bool parsedAny = false;

} // namespace

const PortTable &PortTable::defaultTable()
{
    static const PortTable table = [] {
        PortTable t;
        for (const DefaultRange &r : defaultRanges)
            for (int i = 0; i < r.count; ++i)
                t.m_paths.insert(r.firstPort + i, QString::fromLatin1(r.prefix) + QString::number(i));
        return t;
    }();
    return table;
}

PortTable PortTable::parse(const QString &text, QStringList *malformed)
{
    PortTable t;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        const int eq = entry.indexOf(QLatin1Char('='));
        bool ok = false;
        // Without a number before the sign, ok stays false and the entry is listed as malformed
        // below.
        const int n = eq > 0 ? entry.left(eq).trimmed().toInt(&ok, 10) : 0;
        const QString path = eq > 0 ? entry.mid(eq + 1).trimmed() : QString();
        // The first entry for a number wins: of "3=/a,3=/b" the second is rejected.
        if (!ok || n < FirstPort || n > LastPort || !path.startsWith(QLatin1Char('/')) || t.m_paths.contains(n)) {
            if (malformed)
                malformed->append(entry);
            continue;
        }
        t.m_paths.insert(n, path);
    }
    return t;
}

PortTable PortTable::current()
{
    // A variable that is set but empty still replaces the defaults, with a table that names no
    // port.
    if (!qEnvironmentVariableIsSet(EnvironmentVariable))
        return defaultTable();
    const QString text = qEnvironmentVariable(EnvironmentVariable);
    QMutexLocker lock(&lastLock);
    if (parsedAny && text == lastText)
        return lastTable;
    QStringList malformed;
    lastTable = parse(text, &malformed);
    lastText = text;
    parsedAny = true;
    if (!malformed.isEmpty())
        std::fprintf(stderr, "voxdesk: %s: ignoring malformed entries: %s\n", EnvironmentVariable,
                     malformed.join(QLatin1String(", ")).toLocal8Bit().constData());
    return lastTable;
}

QString PortTable::devicePath(int n) const
{
    return m_paths.value(n);
}
