#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// The setup pages' raw table files: exactly `size` bytes, byte 0 first, no
// header, written through a data stream in the Qt 4.6 format.
namespace TableFile {

// Asks for a file name with the filter given ("Kind Files (*.ext)"); a
// typed name without a suffix gets the filter's. Empty when cancelled.
QString askFileName(QWidget *parent, bool forSaving, const QString &filter);

// Writes the file whole or not at all; a failure shows the "Write File"
// warning and leaves an old file as it was.
bool save(QWidget *parent, const QString &path, const std::uint8_t *bytes, int size);
// Reads a file of exactly `size` bytes into `out`; any other size, or a
// file that cannot be read, shows the "Read File" warning and leaves `out`
// as it was.
bool load(QWidget *parent, const QString &path, std::uint8_t *out, int size);

// Stands in for the file dialogs (tests). Empty: the dialogs are shown.
using FileNameAsker = std::function<QString(bool forSaving, const QString &filter)>;
void setFileNameAsker(FileNameAsker asker);

}
