/*
 * Writes and reads a byte array as a bare file and reports each outcome as a Result, which
 * showFailure turns into a warning box. Both directions finish their work aside before replacing
 * anything: save commits a temporary file, load fills a local buffer.
 */
#include "ByteImageFile.h"

#include "WarningBox.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ByteImageFile {

Result save(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Status::OpenFailed, file.errorString(), true};
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_4_6);
    // Each qint8 takes exactly one byte in the stream, so the file is as long as the array and
    // passes load's size check.
    for (char c : bytes)
        out << qint8(c);
    if (out.status() != QDataStream::Ok) {
        // Copied first, because cancelWriting sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return {Status::WriteFailed, reason, true};
    }
    // Only a complete file replaces the old one.
    if (!file.commit())
        return {Status::WriteFailed, file.errorString(), true};
    return {Status::Ok, QString(), true};
}

Result load(const QString &path, int size, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::OpenFailed, file.errorString()};
    if (file.size() != size)
        return {Status::WrongSize, QString()};
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_6);
    QByteArray read(size, '\0');
    for (int i = 0; i < size; ++i) {
        qint8 b = 0;
        in >> b;
        read[i] = char(b);
    }
    // The stream keeps its first error, so one check after the loop covers every read.
    if (in.status() != QDataStream::Ok)
        return {Status::ReadFailed, file.errorString()};
    bytes = read;
    return {};
}

void showFailure(QWidget *parent, const QString &path, const Result &result)
{
    if (result.ok())
        return;
    const QString name = QDir::toNativeSeparators(path);
    if (result.saving) {
        showWarning(parent, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(name, result.errorText));
    } else if (result.status == Status::WrongSize) {
        // A wrong size carries no error text to quote.
        showWarning(parent, QStringLiteral("Read File"), QStringLiteral("file size is error"));
    } else {
        showWarning(parent, QStringLiteral("Read File"),
                    QStringLiteral("Cannot read file %1: %2.").arg(name, result.errorText));
    }
}

} // namespace ByteImageFile
