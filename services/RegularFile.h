#pragma once

#include <QString>

class QFile;

// Opening a file the user picked for reading. Only a regular file is opened:
// a FIFO, socket, device or folder could block the caller in open() or read()
// for good, or pour endless bytes, so it is refused before it is opened, and
// the open itself never waits for a writer.
namespace RegularFile {

enum class Status { Opened, NotRegular, OpenFailed };

struct Result
{
    Status status = Status::Opened;
    QString errorText; // the reason when not opened
    bool ok() const { return status == Status::Opened; }
};

// Opens `file` (named already) read-only.
Result openForReading(QFile &file);

// Whether a save may replace `path`: a name that is free or holds a regular
// file. Anything else there (a FIFO, socket, device or folder) is refused
// rather than swapped for a regular file.
Result checkSaveTarget(const QString &path);

// The reason given for a file that is not a regular file.
QString notRegularText();

}
