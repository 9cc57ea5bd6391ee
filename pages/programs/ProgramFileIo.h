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

// A single-program file's name ends in `suffix` (".sgd", ".sed") after at
// least one character, in any letter case, as the dialogs' filters match.
bool isSingleFileName(const QString &path, const QString &suffix);
// Whether a file to load holds one program: a file of exactly one kind's
// size is of that kind (earlier versions took the kind from other name
// rules: "x.sgd.bak" held one program, "P.SGD" all of them); any other
// size is taken for what the name says.
bool isSingleFile(const QString &path, const QString &suffix, qint64 size, qint64 singleSize, qint64 allSize);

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
// The tables a whole-unit load writes, in the order it writes them.
enum class UnitTable { Setup, Infrared, Rs232 };

// What the unit did not confirm of a load.
struct UnconfirmedWrites
{
    std::vector<int> unwritten;   // programs not written
    std::vector<int> halfWritten; // of those, the ones a write cut short
    std::vector<int> undeleted;   // programs whose delete the unit did not confirm
    std::vector<UnitTable> tables;
    bool empty() const { return unwritten.empty() && undeleted.empty() && tables.empty(); }
};

// The one message of a load that did not all reach the unit: each program
// and table the unit did not confirm. Nothing when all did.
void showUnconfirmed(const MessageTarget &target, bool chinese, const UnconfirmedWrites &writes);
// The programs whose delete the unit did not confirm, under `title`.
void showUndeleted(const MessageTarget &target, bool chinese, const QString &title, const std::vector<int> &undeleted);
// A program's store or recall the unit did not confirm, under the button's title.
enum class ProgramCommand { Store, Recall };
void showUnconfirmed(const MessageTarget &target, bool chinese, ProgramCommand command, int program);
void showMessage(const MessageTarget &target, const QString &title, const QString &text);

}
