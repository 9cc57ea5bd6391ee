/*
 * Replaces the display text of the size and date columns with Chinese forms and passes every other
 * request to the base proxy.
 */
#include "ChineseFileColumns.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The file system model's columns.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
} // namespace

QVariant ChineseFileColumns::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    // The path is asked of the row's first column in the source model. If it names no existing
    // file, the base text is kept.
    const QModelIndex name = mapToSource(index).siblingAtColumn(0);
    const QFileInfo file(sourceModel()->data(name, QFileSystemModel::FilePathRole).toString());
    if (!file.exists())
        return QIdentityProxyModel::data(index, role);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Folders show an empty size.
    if (index.column() == SizeColumn)
        return file.isDir() ? QString() : chinese.formattedDataSize(file.size());
    return chinese.toString(file.lastModified(), QLocale::ShortFormat);
}
