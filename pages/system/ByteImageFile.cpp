/*
 * Saves and loads headerless byte files and words their failures. Both loads share one reader that
 * differs only in which sizes it accepts; each outcome travels as a Result, whose saving flag
 * later tells showFailure which text to use.
 */
#include "ByteImageFile.h"

#include "RegularFile.h"
#include "WarningBox.h"
#include "WholeFileWriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace ByteImageFile {

Result save(const QString &path, const QByteArray &bytes)
{
    // The stream format writes each byte as itself, so the bytes go as they are.
    WholeFileWriter file(path);
    if (!file.open())
        return {Status::OpenFailed, file.errorString(), true};
    // The commit runs only after a complete write, so a failed write never reaches the step that
    // puts the file in place.
    if (!file.write(bytes) || !file.commit())
        return {Status::WriteFailed, file.errorString(), true};
    return {Status::Ok, QString(), true};
}

namespace {

enum class Fit { Exact, Fitted };

Result read(const QString &path, int size, QByteArray &bytes, Fit fit)
{
    QFile file(path);
    const RegularFile::Result opened = RegularFile::openForReading(file);
    if (opened.status == RegularFile::Status::NotRegular)
        return {Status::WrongSize, QString()};
    if (!opened.ok())
        return {Status::OpenFailed, opened.errorText};
    const qint64 fileSize = file.size();
    // With size 64, Exact refuses 63 and 65 bytes. Fitted takes both: 63 leaves the last byte 0,
    // 65 loses its last byte.
    if (fit == Fit::Exact ? fileSize != size : fileSize <= 0)
        return {Status::WrongSize, QString()};
    const int available = int(std::min<qint64>(fileSize, size));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_6);
    QByteArray content(size, '\0');
    for (int i = 0; i < available; ++i) {
        qint8 b = 0;
        in >> b;
        content[i] = char(b);
    }
    // A file that became shorter after its size was taken ends up here, as the stream runs past
    // the end.
    if (in.status() != QDataStream::Ok)
        return {Status::ReadFailed, file.errorString()};
    // The caller's array is replaced only now, so every failure above leaves it as it was.
    bytes = content;
    return {};
}

} // namespace

Result load(const QString &path, int size, QByteArray &bytes)
{
    return read(path, size, bytes, Fit::Exact);
}

Result loadFitted(const QString &path, int size, QByteArray &bytes)
{
    return read(path, size, bytes, Fit::Fitted);
}

void showFailure(QWidget *parent, const QString &path, const Result &result)
{
    if (result.ok())
        return;
    const QString name = QDir::toNativeSeparators(path);
    if (result.saving) {
        // The two-argument arg fills both places in one pass, so a "%2" inside a file name stays
        // as it is.
        showWarning(parent, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(name, result.errorText));
    } else if (result.status == Status::WrongSize) {
        showWarning(parent, QStringLiteral("Read File"), QStringLiteral("file size is error"));
    } else {
        showWarning(parent, QStringLiteral("Read File"),
                    QStringLiteral("Cannot read file %1: %2.").arg(name, result.errorText));
    }
}

} // namespace ByteImageFile
