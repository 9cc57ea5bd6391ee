#include "ProgramFileIo.h"

#include "WarningBox.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ProgramFileIo {

bool isSingleFileName(const QString &path, const QString &suffix)
{
    return QFileInfo(path).fileName().indexOf(suffix, 1, Qt::CaseSensitive) >= 1;
}

std::unique_ptr<QSaveFile> openForWriting(QWidget *parent, const QString &path)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (file->open(QIODevice::WriteOnly))
        return file;
    showMessage(parent, QStringLiteral("Write File"),
                QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), file->errorString()));
    return nullptr;
}

bool commit(QWidget *parent, QSaveFile &file, const QByteArray &bytes)
{
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_4_6);
    bool ok = out.writeRawData(bytes.constData(), int(bytes.size())) == bytes.size() && out.status() == QDataStream::Ok;
    QString reason = file.errorString();
    if (!ok)
        file.cancelWriting();
    else if (!(ok = file.commit()))
        reason = file.errorString();
    if (!ok)
        showMessage(parent, QStringLiteral("Write File"),
                    QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(file.fileName()), reason));
    return ok;
}

std::unique_ptr<QFile> openForReading(QWidget *parent, const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::ReadOnly))
        return file;
    showMessage(parent, QStringLiteral("Read File"),
                QStringLiteral("Cannot read file %1: %2.").arg(QDir::toNativeSeparators(path), file->errorString()));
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
    showWarning(parent, title, text);
}

}
