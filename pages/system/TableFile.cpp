/*
 * Moves a code table between memory and a file the user picks, with the layout supplying the
 * dialog's filter.
 */
#include "TableFile.h"

#include "ByteImageFile.h"
#include "CodeTable.h"
#include "FileDialogs.h"

namespace TableFile {

bool save(QWidget *parent, const CodeTable &table, const CodeTableLayout &layout)
{
    const QString path = FileDialogs::saveFileName(parent, QString::fromUtf8(layout.fileFilter));
    // Cancelling is no failure, so nothing is shown.
    if (path.isEmpty())
        return false;
    const QByteArray bytes(reinterpret_cast<const char *>(table.data()), CodeTable::Size);
    const ByteImageFile::Result result = ByteImageFile::save(path, bytes);
    // Called for success as well; the result tells it which it was.
    ByteImageFile::showFailure(parent, path, result);
    return result.ok();
}

bool load(QWidget *parent, CodeTable &table, const CodeTableLayout &layout)
{
    const QString path = FileDialogs::openFileName(parent, QString::fromUtf8(layout.fileFilter));
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    const ByteImageFile::Result result = ByteImageFile::loadFitted(path, CodeTable::Size, bytes);
    ByteImageFile::showFailure(parent, path, result);
    // Leaving here keeps the old codes, since the file went into a separate buffer.
    if (!result.ok())
        return false;
    table.assign(reinterpret_cast<const std::uint8_t *>(bytes.constData()));
    return true;
}

}
