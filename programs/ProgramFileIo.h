#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QSaveFile;
class QWidget;

// What the program, preset and whole-unit files share: choosing a file,
// opening it with the page's messages, and writing or reading raw bytes
// through a data stream in the old 4.6 format (one signed byte per byte, so
// the file is the bytes unchanged).
namespace ProgramFileIo {

struct Choice {
    QString fileName;       // empty: the user chose nothing
    QString selectedFilter;
};

// Shows the file dialog. Tests put a chooser of their own in its place; an
// empty chooser restores the dialog.
using FileChooser = std::function<Choice(QWidget *parent, bool save, const QString &filters)>;
void setFileChooser(FileChooser chooser);

// The chosen name, with the selected filter's suffix added when the typed
// name has none; empty when nothing was chosen.
QString chooseFile(QWidget *parent, bool save, const QString &filters);
QString withFilterSuffix(const QString &fileName, const QString &selectedFilter);

// A single-program file carries `suffix` in its file name somewhere after
// the first character, in exactly that letter case.
bool isSingleFileName(const QString &path, const QString &suffix);

// Opened for writing, or null after the warning "Cannot write file ...".
std::unique_ptr<QSaveFile> openForWriting(QWidget *parent, const QString &path);
// Writes the bytes and replaces the old file only when all of them are on
// disk; otherwise the old file stays and the warning is shown.
bool commit(QWidget *parent, QSaveFile &file, const QByteArray &bytes);

// Opened for reading, or null after the warning "Cannot read file ...".
std::unique_ptr<QFile> openForReading(QWidget *parent, const QString &path);
// The whole file when it holds exactly `size` bytes, else empty.
QByteArray readExactly(QFile &file, int size);

void showWrongSize(QWidget *parent, bool chinese);
void showMessage(QWidget *parent, const QString &title, const QString &text);

}
