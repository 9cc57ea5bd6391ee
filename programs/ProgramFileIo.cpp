#include "ProgramFileIo.h"

#include "CLongFlowGuard.h"
#include "RegularFile.h"
#include "WarningBox.h"
#include "WholeFileWriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ProgramFileIo {

bool isSingleFileName(const QString &path, const QString &suffix)
{
    return QFileInfo(path).fileName().indexOf(suffix, 1, Qt::CaseSensitive) >= 1;
}

namespace {
void showWriteFailure(QWidget *parent, const QString &path, const QString &reason)
{
    showMessage(parent, QStringLiteral("Write File"),
                QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), reason));
}
}

std::unique_ptr<WholeFileWriter> openForWriting(QWidget *parent, const QString &path)
{
    auto file = std::make_unique<WholeFileWriter>(path);
    if (file->open())
        return file;
    showWriteFailure(parent, path, file->errorString());
    return nullptr;
}

bool commit(QWidget *parent, WholeFileWriter &file, const QByteArray &bytes)
{
    // The stream format writes each byte as itself, so the bytes go as they are.
    if (file.write(bytes) && file.commit())
        return true;
    showWriteFailure(parent, file.fileName(), file.errorString());
    return false;
}

std::unique_ptr<QFile> openForReading(QWidget *parent, const QString &path, bool chinese)
{
    auto file = std::make_unique<QFile>(path);
    const RegularFile::Result opened = RegularFile::openForReading(*file);
    if (opened.ok())
        return file;
    if (opened.status == RegularFile::Status::NotRegular)
        showWrongSize(parent, chinese);
    else
        showMessage(parent, QStringLiteral("Read File"),
                    QStringLiteral("Cannot read file %1: %2.").arg(QDir::toNativeSeparators(path), opened.errorText));
    return nullptr;
}

QByteArray readExactly(QFile &file, int size)
{
    if (file.size() != size)
        return {};
    QByteArray bytes(size, '\0');
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_6);
    if (in.readRawData(bytes.data(), size) != size || in.status() != QDataStream::Ok)
        return {};
    return bytes;
}

void showWrongSize(QWidget *parent, bool chinese)
{
    showMessage(parent, chinese ? QStringLiteral("读文件") : QStringLiteral("Read File"),
                chinese ? QStringLiteral("文件错误.") : QStringLiteral("file error."));
}

void showMessage(QWidget *parent, const QString &title, const QString &text)
{
    // A flow stopped by the closing window has nobody left to tell.
    if (!CLongFlowGuard::stopRequested())
        showWarning(parent, title, text);
}

}
