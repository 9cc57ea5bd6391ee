#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The emulated unit (voxdesk-unit) in a process of its own, on a
// pseudo-terminal named by a link in a folder of its own. Ended with this
// object.
class UnitProcess
{
public:
    UnitProcess() = default;
    ~UnitProcess();
    UnitProcess(const UnitProcess &) = delete;
    UnitProcess &operator=(const UnitProcess &) = delete;

    // Empty once the unit listens, else what went wrong.
    QString start();
    // The link to the unit's terminal, for VOXDESK_PORTS.
    QString link() const { return m_dir.filePath(QStringLiteral("unit")); }

private:
    QTemporaryDir m_dir;
    QProcess m_unit;
};
