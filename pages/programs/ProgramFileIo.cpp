/*
 * Opens, reads and writes program files and tells the user what failed, both with files and with
 * writes to the unit. For saving, openForWriting() hands out a writer that commit() fills and
 * finishes; for loading, openForReading() gives a file that readExactly() takes in. The opening
 * functions and commit() show their own message on failure, while readExactly() only returns an
 * empty array and leaves the telling to its caller. The messages all pass through showMessage(),
 * which drops them once a stop is requested.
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

// Only the last part of the path counts, in any letter case. The name must be longer than the
// suffix, so a file called just ".abc" does not match the suffix ".abc".
bool isSingleFileName(const QString &path, const QString &suffix)
{
    const QString name = QFileInfo(path).fileName();
    return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive);
}

bool isSingleFile(const QString &path, const QString &suffix, qint64 size, qint64 singleSize, qint64 allSize)
{
    // A size that fits one of the two formats outranks the name, so a renamed file is still
    // recognised. The name decides only when neither size fits.
    if (size == singleSize || size == allSize)
        return size == singleSize;
    return isSingleFileName(path, suffix);
}

namespace {
void showWriteFailure(const MessageTarget &target, const QString &path, const QString &reason)
{
    // Both values go into one arg() call, which replaces them in a single pass; chained calls
    // would also replace a "%2" that occurs in the path.
    showMessage(target, QStringLiteral("Write File"),
                QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}
}

std::unique_ptr<WholeFileWriter> openForWriting(const MessageTarget &target, const QString &path, int bytes)
{
    auto file = std::make_unique<WholeFileWriter>(path);
    // reserve() is tried only after a successful open, and errorString() is read while the writer
    // still exists.
    if (file->open() && file->reserve(bytes))
        return file;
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
    // Something that is not a regular file gets the same message as a file of the wrong size.
    if (opened.status == RegularFile::Status::NotRegular)
        showWrongSize(target, chinese);
    else
        showMessage(target, QStringLiteral("Read File"),
                    QStringLiteral("Cannot read file %1: %2.").arg(QDir::toNativeSeparators(path), opened.errorText));
    return nullptr;
}

QByteArray readExactly(QFile &file, int size)
{
    // A longer file is refused as well as a shorter one, before any memory is taken for it.
    if (file.size() != size)
        return {};
    QByteArray bytes(size, '\0');
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_6);
    // readRawData() copies bytes without a length prefix or byte swapping, and a short read counts
    // as failure.
    if (in.readRawData(bytes.data(), size) != size || in.status() != QDataStream::Ok)
        return {};
    return bytes;
}

void showWrongSize(const MessageTarget &target, bool chinese)
{
    showMessage(target, chinese ? QStringLiteral("读文件") : QStringLiteral("Read File"),
                chinese ? QStringLiteral("文件错误.") : QStringLiteral("file error."));
}

namespace {
QString text(bool chinese, const char *zh, const char *en)
{
    return QString::fromUtf8(chinese ? zh : en);
}

QString undeletedLine(bool chinese, const std::vector<int> &undeleted)
{
    return text(chinese, "程式 %1 未能从机器删除.", "Program %1 was not deleted from the unit.")
        .arg(programRanges(undeleted));
}

// "a", "a and b", "a, b and c": in Chinese with 、 and 和.
QString tablesLine(bool chinese, const std::vector<UnitTable> &tables)
{
    // Indexed by the value of UnitTable, so the rows must keep the order of its enumerators.
    static const char *const names[][2] = {{"设置", "setup"}, {"红外表", "infrared"}, {"RS-232表", "RS-232"}};
    QStringList shown;
    for (UnitTable t : tables)
        shown << QString::fromUtf8(names[int(t)][chinese ? 0 : 1]);
    // The list must not be empty, which showUnconfirmed() checks before the call. The last name is
    // taken off to get its own joining word: three tables read "setup, infrared and RS-232", one
    // stands alone.
    const QString last = shown.takeLast();
    const QString listed = shown.isEmpty() ? last
                                           : shown.join(chinese ? QStringLiteral("、") : QStringLiteral(", "))
                                                 + (chinese ? QStringLiteral("和") : QStringLiteral(" and ")) + last;
    if (chinese)
        return listed + QStringLiteral("未能发送到机器.");
    return (tables.size() == 1 ? QStringLiteral("The %1 table was not sent to the unit.")
                               : QStringLiteral("The %1 tables were not sent to the unit."))
        .arg(listed);
}
} // namespace

void showUnconfirmed(const MessageTarget &target, bool chinese, const UnconfirmedWrites &writes)
{
    // Each kind of failure adds one line, and all lines share one box. With nothing to report no
    // box appears.
    QStringList lines;
    if (!writes.unwritten.empty())
        lines << text(chinese, "程式 %1 未能写入机器.", "Program %1 was not written to the unit.")
                     .arg(programRanges(writes.unwritten));
    if (!writes.halfWritten.empty())
        lines << text(chinese, "程式 %1 只写入了一部分.", "Program %1 was written only in part.")
                     .arg(programRanges(writes.halfWritten));
    if (!writes.undeleted.empty())
        lines << undeletedLine(chinese, writes.undeleted);
    if (!writes.tables.empty())
        lines << tablesLine(chinese, writes.tables);
    if (!lines.isEmpty())
        showMessage(target, text(chinese, "下载", "Download"), lines.join(QLatin1Char('\n')));
}

void showUnconfirmed(const MessageTarget &target, bool chinese, ProgramCommand command, int program)
{
    struct Texts
    {
        const char *titleZh;
        const char *titleEn;
        const char *lineZh;
        const char *lineEn;
    };
    // Indexed by the value of ProgramCommand: store first, then recall. A further command needs
    // its row here in the same order.
    static const Texts texts[] = {
        {"存储", "Store", "程式 %1 未能存储到机器.", "Program %1 was not stored on the unit."},
        {"调用", "Recall", "程式 %1 未能在机器上调用.", "Program %1 was not recalled on the unit."},
    };
    const Texts &t = texts[int(command)];
    showMessage(target, text(chinese, t.titleZh, t.titleEn), text(chinese, t.lineZh, t.lineEn).arg(program));
}

void showUndeleted(const MessageTarget &target, bool chinese, const QString &title, const std::vector<int> &undeleted)
{
    // An empty list means every deletion went through, so nothing is shown.
    if (!undeleted.empty())
        showMessage(target, title, undeletedLine(chinese, undeleted));
}

void showMessage(const MessageTarget &target, const QString &title, const QString &text)
{
    // A flow stopped by the closing window has nobody left to tell.
    if (!CLongFlowGuard::stopRequested(target.device))
        showWarning(target.parent, title, text);
}

}
