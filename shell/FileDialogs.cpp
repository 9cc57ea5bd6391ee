#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace FileDialogs {

namespace {
Answerer &answerer()
{
    static Answerer current;
    return current;
}

// The first "*.ext" pattern's "ext", or empty ("*" and the like have none).
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

Answer showDialog(QWidget *parent, Mode mode, const QString &filters, const QString &caption)
{
    QFileDialog dialog(parent, caption, QString(), filters);
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With one filter the suffix cannot go stale, so the dialog itself adds
    // it and asks before replacing the file the name really means.
    if (!filters.contains(QLatin1String(";;")))
        dialog.setDefaultSuffix(filterSuffix(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

Answer ask(QWidget *parent, Mode mode, const QString &filters, const QString &caption)
{
    return answerer() ? answerer()(parent, mode, filters) : showDialog(parent, mode, filters, caption);
}
}

void setAnswerer(Answerer a)
{
    answerer() = std::move(a);
}

QString withFilterSuffix(const QString &fileName, const QString &selectedFilter)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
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
