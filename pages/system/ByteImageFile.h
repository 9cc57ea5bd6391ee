#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// The editor's raw data files: a fixed number of bytes, no header, written and
// read through a data stream in the old 4.6 format, one signed byte per byte.
// A save is written whole or not at all; load takes only a file of the exact
// size, loadFitted one of any size but none.
namespace ByteImageFile {

// WrongSize also stands for anything that is no regular file (a FIFO, a
// device, a folder): not a file of this kind at all.
enum class Status { Ok, OpenFailed, WrongSize, WriteFailed, ReadFailed };

struct Result
{
    Status status = Status::Ok;
    QString errorText; // the system's reason, when there is one
    bool saving = false;
    bool ok() const { return status == Status::Ok; }
};

Result save(const QString &path, const QByteArray &bytes);
Result load(const QString &path, int size, QByteArray &bytes);
// For tables made elsewhere: a shorter file's missing bytes are 0, a longer
// file's bytes after the first `size` are ignored. An empty file holds no
// table and is refused as of the wrong size.
Result loadFitted(const QString &path, int size, QByteArray &bytes);

// The warning box for a failed save or load of `path` (nothing for Ok).
void showFailure(QWidget *parent, const QString &path, const Result &result);

} // namespace ByteImageFile
