#include "TableFile.h"

#include "WarningBox.h"

#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <vector>

namespace TableFile {

namespace {
FileNameAsker &asker()
{
    static FileNameAsker instance;
    return instance;
}

void writeFailed(QWidget *parent, const QString &path, const QString &why)
{
    showWarning(parent, QStringLiteral("Write File"), QStringLiteral("Cannot write file %1: %2.").arg(path, why));
}

void readFailed(QWidget *parent, const QString &path, const QString &why)
{
    showWarning(parent, QStringLiteral("Read File"), QStringLiteral("Cannot read file %1: %2.").arg(path, why));
}
}

QString askFileName(QWidget *parent, bool forSaving, const QString &filter)
{
    if (asker())
        return asker()(forSaving, filter);
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool save(QWidget *parent, const QString &path, const std::uint8_t *bytes, int size)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        writeFailed(parent, path, file.errorString());
        return false;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_4_6);
    for (int i = 0; i < size; ++i)
        out << qint8(bytes[i]);
    if (out.status() != QDataStream::Ok || !file.commit()) {
        writeFailed(parent, path, file.errorString());
        return false;
    }
    return true;
}

bool load(QWidget *parent, const QString &path, std::uint8_t *out, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        readFailed(parent, path, file.errorString());
        return false;
    }
    if (file.size() != size) {
        showWarning(parent, QStringLiteral("Read File"), QStringLiteral("file size is error"));
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_6);
    std::vector<std::uint8_t> read(std::size_t(size), 0);
    for (auto &byte : read) {
        qint8 v = 0;
        in >> v;
        byte = std::uint8_t(v);
    }
    if (in.status() != QDataStream::Ok) {
        readFailed(parent, path, file.errorString());
        return false;
    }
    std::copy(read.begin(), read.end(), out);
    return true;
}

void setFileNameAsker(FileNameAsker a)
{
    asker() = std::move(a);
}

}
