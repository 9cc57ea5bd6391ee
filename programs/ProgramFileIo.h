#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class IDEVICE;
class QFile;
class QWidget;
class WholeFileWriter;

// What the program, preset and whole-unit files share: opening a file with
// the page's messages, and writing or reading raw bytes through a data
// stream in the old 4.6 format (one signed byte per byte, so the file is the
// bytes unchanged).
namespace ProgramFileIo {

// The page a message shows over, and its device: once the closing window has
// asked the device's flow to stop, no message shows.
struct MessageTarget {
    template <typename Page>
    MessageTarget(Page &page) : parent(&page), device(page.device()) {}
    QWidget *parent;
    IDEVICE *device;
};

// A single-program file carries `suffix` in its file name somewhere after
// the first character, in exactly that letter case.
bool isSingleFileName(const QString &path, const QString &suffix);

// Opened for writing with room for `bytes` taken, or null after the warning
// "Cannot write file ...": a full disk shows before the unit is read.
std::unique_ptr<WholeFileWriter> openForWriting(const MessageTarget &target, const QString &path, int bytes);
// Writes the bytes and replaces the old file only when all of them are on
// disk; otherwise the old file stays and the warning is shown.
bool commit(const MessageTarget &target, WholeFileWriter &file, const QByteArray &bytes);

// Opened for reading, or null after a warning: "Cannot read file ..." when
// it cannot be opened, the wrong-file message when it is no regular file.
std::unique_ptr<QFile> openForReading(const MessageTarget &target, const QString &path, bool chinese);
// The whole file when it holds exactly `size` bytes, else empty.
QByteArray readExactly(QFile &file, int size);

void showWrongSize(const MessageTarget &target, bool chinese);
// The one message of a load cut short: the programs it did not write, those
// of them left half-written, and whether the setup and the infrared and
// RS-232 tables went unsent too.
void showUnwritten(const MessageTarget &target, bool chinese, const std::vector<int> &unwritten,
                   const std::vector<int> &halfWritten, bool tablesUnsent);
void showMessage(const MessageTarget &target, const QString &title, const QString &text);

}
