#include "FileDialogs.h"

#include "ChineseFileColumns.h"
#include "FileAnswerer.h"
#include "WindowContext.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeView>

#include <memory>

namespace FileDialogs {

namespace {
// The first "*.ext" pattern's "ext", or empty ("*" and the like have none).
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

// A save dialog that asks before replacing the file that will really be
// written: the typed name with the picked filter's suffix added. Qt's own
// question would look at the name before the suffix is added, and Qt's
// default suffix does not follow a filter picked by program, so the dialog
// asks itself. The widget dialog is used so that this question is the only one.
class SaveDialog : public QFileDialog
{
public:
    SaveDialog(QWidget *parent, const QString &caption, const QString &filters)
        : QFileDialog(parent, caption, QString(), filters)
    {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setOptions(options() | DontConfirmOverwrite | DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir()) {
            const QFileInfo target(withFilterSuffix(files.constFirst(), selectedNameFilter()));
            if (target.exists() && !confirmReplace(target.fileName()))
                return;
        }
        QFileDialog::accept();
    }

private:
    bool confirmReplace(const QString &name)
    {
        // Qt's own wording, so that Qt's translations of it apply.
        return QMessageBox::warning(this, windowTitle(),
                                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
};

// Qt's file dialog keeps its history, last folder and view in the user's
// configuration folder (creating the folders when missing) as it goes. The
// editor keeps no settings, so that store is pointed where nothing can be
// created: a path under a device file, which no one can make a folder of.
void keepNoHistory()
{
    static const bool pointed = [] {
        const QString nowhere = QStringLiteral("/dev/null");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
        return true;
    }();
    Q_UNUSED(pointed);
}

// The list in Chinese forms, its columns as wide as their heads and
// entries; the name takes what is left.
void dressList(QFileDialog &dialog)
{
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView *head = list->header();
    head->setStretchLastSection(false);
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(0, QHeaderView::Stretch);
}

Answer showDialog(QWidget *parent, Mode mode, const QString &filters, const QString &caption)
{
    keepNoHistory();
    std::unique_ptr<QFileDialog> dialog;
    if (mode == Mode::Save) {
        dialog = std::make_unique<SaveDialog>(parent, caption, filters);
    } else {
        dialog = std::make_unique<QFileDialog>(parent, caption, QString(), filters);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dressList(*dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return {dialog->selectedFiles().constFirst(), dialog->selectedNameFilter()};
}

Answer ask(QWidget *parent, Mode mode, const QString &filters, const QString &caption)
{
    // A parent in no window context gets the dialog.
    const WindowContext *context = WindowContext::find(parent);
    if (const FileAnswerer *answerer = context ? context->fileAnswerer() : nullptr)
        return answerer->answer(parent, mode, filters);
    return showDialog(parent, mode, filters, caption);
}
}

QString withFilterSuffix(const QString &fileName, const QString &selectedFilter)
{
    // The dialog's own rule: any dot in the name counts as a suffix.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    const QString suffix = filterSuffix(selectedFilter);
    return suffix.isEmpty() ? fileName : fileName + QLatin1Char('.') + suffix;
}

QString openFileName(QWidget *parent, const QString &filters, const QString &caption)
{
    return ask(parent, Mode::Open, filters, caption).fileName;
}

QString saveFileName(QWidget *parent, const QString &filters, const QString &caption)
{
    const Answer answer = ask(parent, Mode::Save, filters, caption);
    // No filter reported: the one the dialog starts with.
    const QString selected = answer.selectedFilter.isEmpty() ? filters.section(QLatin1String(";;"), 0, 0)
                                                             : answer.selectedFilter;
    return withFilterSuffix(answer.fileName, selected);
}

}
