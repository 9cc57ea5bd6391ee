#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file names of the setup pages' table files; the bytes themselves go
// through ByteImageFile.
namespace TableFile {

// Asks for a file name with the filter given ("Kind Files (*.ext)"); a
// typed name without a suffix gets the filter's. Empty when cancelled.
QString askFileName(QWidget *parent, bool forSaving, const QString &filter);

// Stands in for the file dialogs (tests). Empty: the dialogs are shown.
using FileNameAsker = std::function<QString(bool forSaving, const QString &filter)>;
void setFileNameAsker(FileNameAsker asker);

}
