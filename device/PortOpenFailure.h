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

namespace PortOpenFailures {
// The failure an errno of open() means.
PortOpenFailure fromOpenErrno(int error);
// The second line of the port message: COM number, device file, reason.
// group: the device file's group, named for a permission failure (empty:
// the usual "dialout").
QString describe(int port, const QString &path, PortOpenFailure failure, bool chinese,
                 const QString &group = {});
// The group that owns path, empty when it cannot be told.
QString fileGroup(const QString &path);
// Which of two failures tells the user more (a port that exists but is
// refused beats one that is missing).
bool tellsMore(PortOpenFailure a, PortOpenFailure b);
} // namespace PortOpenFailures
