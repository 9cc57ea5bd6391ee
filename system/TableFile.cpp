/*
 * Gets a file name from a dialog, or from a replacement function once one has been set; cancelling
 * the dialog gives an empty name.
 */
#include "TableFile.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace TableFile {

namespace {
// Built on first use, so it can be set at any time; while empty, the dialog serves.
FileNameAsker &asker()
{
    static FileNameAsker instance;
    return instance;
}
}

QString askFileName(QWidget *parent, bool forSaving, const QString &filter)
{
    if (asker())
        return asker()(forSaving, filter);
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The first "*.ext" in the filter becomes the suffix for names typed without one: "(*.abc
    // *.xyz)" gives "abc".
    const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void setFileNameAsker(FileNameAsker a)
{
    asker() = std::move(a);
}

}
