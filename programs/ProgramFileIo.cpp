/*
 * Opens, reads and writes the program files and reports failures to the user. Writers go through
 * openForWriting and then commit, readers through openForReading and then readExactly. Failed
 * opens and commits show their own message, but readExactly stays silent and leaves that to its
 * caller. All messages pass through showMessage, which drops them once the device's flow is asked
 * to stop; return values are the same either way.
 */
#include "ProgramFileIo.h"

#include "CLongFlowGuard.h"
#include "ProgramRanges.h"
#include "RegularFile.h"
#include "WarningBox.h"
#include "WholeFileWriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace ProgramFileIo {

bool isSingleFileName(const QString &path, const QString &suffix)
{
    // The name must be longer than the suffix, so a file called just ".abc" does not match the
    // suffix ".abc". Letter case is ignored.
    const QString name = QFileInfo(path).fileName();
    return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive);
}

bool isSingleFile(const QString &path, const QString &suffix, qint64 size, qint64 singleSize, qint64 allSize)
{
    // A known size outranks the name. With sizes 100 and 1000, a 1000-byte file is not single even
    // if its name carries the suffix; a 500-byte file is judged by name.
    if (size == singleSize || size == allSize)
        return size == singleSize;
    return isSingleFileName(path, suffix);
}

namespace {
void showWriteFailure(const MessageTarget &target, const QString &path, const QString &reason)
{
    showMessage(target, QStringLiteral("Write File"),
                QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}
}

std::unique_ptr<WholeFileWriter> openForWriting(const MessageTarget &target, const QString &path, int bytes)
{
    auto file = std::make_unique<WholeFileWriter>(path);
    if (file->open() && file->reserve(bytes))
        return file;
    // The reason is read from the writer here, before returning null destroys it.
    showWriteFailure(target, path, file->errorString());
    return nullptr;
}

bool commit(const MessageTarget &target, WholeFileWriter &file, const QByteArray &bytes)
{
    // The stream format writes each byte as itself, so the bytes go as they are.
    if (file.write(bytes) && file.commit())
        return true;
    showWriteFailure(target, file.fileName(), file.errorString());
    return false;
}

std::unique_ptr<QFile> openForReading(const MessageTarget &target, const QString &path, bool chinese)
{
    auto file = std::make_unique<QFile>(path);
    const RegularFile::Result opened = RegularFile::openForReading(*file);
    if (opened.ok())
        return file;
    if (opened.status == RegularFile::Status::NotRegular)
        showWrongSize(target, chinese);
    else
        showMessage(target, QStringLiteral("Read File"),
                    QStringLiteral("Cannot read file %1: %2.").arg(QDir::toNativeSeparators(path), opened.errorText));
    return nullptr;
}

QByteArray readExactly(QFile &file, int size)
{
    // Checked before the buffer is allocated, so a file of another length is refused unread. An
    // empty result means failure, so `size` should be above zero.
    if (file.size() != size)
        return {};
    QByteArray bytes(size, '\0');
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_6);
    // Reading starts at the file's current position, so the file must still be at its start; a
    // short read also gives an empty result.
    if (in.readRawData(bytes.data(), size) != size || in.status() != QDataStream::Ok)
        return {};
    return bytes;
}

void showWrongSize(const MessageTarget &target, bool chinese)
{
    showMessage(target, chinese ? QStringLiteral("读文件") : QStringLiteral("Read File"),
                chinese ? QStringLiteral("文件错误.") : QStringLiteral("file error."));
}

void showUnwritten(const MessageTarget &target, bool chinese, const std::vector<int> &unwritten,
                   const std::vector<int> &halfWritten, bool tablesUnsent)
{
    const auto text = [chinese](const char *zh, const char *en) { return QString::fromUtf8(chinese ? zh : en); };
    // Each problem adds one line and all go into a single message; with nothing to report, no
    // message shows.
    QStringList lines;
    if (!unwritten.empty())
        lines << text("程式 %1 未能写入机器.", "Program %1 was not written to the unit.").arg(programRanges(unwritten));
    if (!halfWritten.empty())
        lines << text("程式 %1 只写入了一部分.", "Program %1 was written only in part.").arg(programRanges(halfWritten));
    if (tablesUnsent)
        lines << text("设置、红外表和RS-232表未能发送到机器.",
                      "The setup, infrared and RS-232 tables were not sent to the unit.");
    if (!lines.isEmpty())
        showMessage(target, text("下载", "Download"), lines.join(QLatin1Char('\n')));
}

void showMessage(const MessageTarget &target, const QString &title, const QString &text)
{
    // A flow stopped by the closing window has nobody left to tell.
    if (!CLongFlowGuard::stopRequested(target.device))
        showWarning(target.parent, title, text);
}

}
