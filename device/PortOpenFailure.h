#pragma once

#include <QString>

// Why a COM port did not open, as far as the system tells.
enum class PortOpenFailure {
    None,
    NotInTable,       // the port table names no device file for this number
    NoSuchFile,       // the device file does not exist
    PermissionDenied, // the user may not open it (not in the file's group)
    Busy,             // another program has it (its lock, or exclusive use)
    NotSerial,        // the file is there but is no working serial line
    Other,
};

// Who owns a device file and its permission bits, as a refused open
// explains them.
struct FileAccess
{
    bool known = false; // false: the file could not be looked at
    QString owner;
    QString group;
    unsigned mode = 0; // the permission bits (0777)
};

namespace PortOpenFailures {
// The failure an errno of open() means.
PortOpenFailure fromOpenErrno(int error);
// The second line of the port message: COM number, device file, reason.
// A permission failure names the file's group only when its members may read
// and write the file (joining it then helps); otherwise it says who owns the
// file and its mode. Unknown access names the usual "dialout".
QString describe(int port, const QString &path, PortOpenFailure failure, bool chinese,
                 const FileAccess &access = {});
// Owner, group and mode of path; not known when it cannot be looked at.
FileAccess fileAccess(const QString &path);
// Which of two failures tells the user more (a port that exists but is
// refused beats one that is missing).
bool tellsMore(PortOpenFailure a, PortOpenFailure b);
} // namespace PortOpenFailures
