#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Maps COM port numbers (1..100) to device paths.
// Default: COM1-32 = /dev/ttyS0-31, COM33-64 = /dev/ttyUSB0-31,
// COM65-96 = /dev/ttyACM0-31, COM97-100 = /dev/rfcomm0-3.
// VOXDESK_PORTS, when set, replaces the whole table with a comma-separated
// list of N=/path entries, e.g. "3=/dev/ttyUSB0,7=/tmp/unit".
class PortTable
{
public:
    static constexpr int FirstPort = 1;
    static constexpr int LastPort = 100;
    static constexpr const char *EnvironmentVariable = "VOXDESK_PORTS";

    // Built once.
    static const PortTable &defaultTable();
    // Parses a VOXDESK_PORTS value; entries that are not N=/path with N in
    // 1..100, or that repeat a number, are ignored and listed in malformed.
    static PortTable parse(const QString &text, QStringList *malformed = nullptr);
    // The table in force now: the environment is read at each call, a value
    // is parsed once (until it changes), with one warning on stderr for each
    // new value that holds malformed entries.
    static PortTable current();

    // Empty when n names no device.
    QString devicePath(int n) const;

private:
    QMap<int, QString> m_paths;
};
