// The port table and the termios port on a pseudo-terminal.
#include "Frames.h"
#include "PtyPeer.h"
#include "CWinSerialPort.h"
#include "FrameEncoder.h"
#include "PortTable.h"
#include "DeviceMessage.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Entries = QMap<int, QString>;

// Everything written to stderr while it lives.
class StderrCapture
{
public:
    // Redirects descriptor 2 itself, so text written past stdio is caught as well. finish() has to
    // be called once: it alone puts the old stderr back.
    StderrCapture()
    {
        // The file is opened first, because handle() has no descriptor to give before that.
        m_file.open();
        // Text still buffered from earlier belongs to the old stderr. Without this flush it would
        // come out later, in the captured text.
        std::fflush(stderr);
        // Keeps a second descriptor on the real stderr; the next line closes the original
        // descriptor 2 when it replaces it.
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    QString finish()
    {
        // Pushes buffered output into the file while descriptor 2 still points there; after the
        // dup2 it would go to the real stderr and be missing from the result.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        // Descriptor 2 was a duplicate of this file's handle and shared its offset, so what was
        // written left the position at the end of the text. Reading has to start from the
        // beginning again.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The answer the pseudo-terminal peers in these tests give: a reply frame with the command and
// data they received. A test can therefore build the expected bytes with replyFrame() itself.
std::vector<std::uint8_t> echo(std::uint8_t command, const std::vector<std::uint8_t> &data)
{
    return replyFrame(command, data);
}

} // namespace

enum class LineLoss { FileRemoved, FileRepointed, HungUp };
// Lets QtTest store the enum in a data column and QFETCH it back.
Q_DECLARE_METATYPE(LineLoss)

class TestSerialPort : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also a failed one. A table left in the environment
    // would otherwise replace the default one that defaultTable() compares against.
    void cleanup() { qunsetenv("VOXDESK_PORTS"); }

    // The rows stand at both ends of each block of numbers. Inside a block the device index is the
    // port number less the block's first number: COM64 is in the block from 33, so 64 - 33 gives
    // ttyUSB31. COM0, COM101 and negative numbers lie outside and name no device.
    void defaultTable_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::newRow("COM0") << 0 << QString();
        QTest::newRow("COM1") << 1 << "/dev/ttyS0";
        QTest::newRow("COM32") << 32 << "/dev/ttyS31";
        QTest::newRow("COM33") << 33 << "/dev/ttyUSB0";
        QTest::newRow("COM64") << 64 << "/dev/ttyUSB31";
        QTest::newRow("COM65") << 65 << "/dev/ttyACM0";
        QTest::newRow("COM96") << 96 << "/dev/ttyACM31";
        QTest::newRow("COM97") << 97 << "/dev/rfcomm0";
        QTest::newRow("COM100") << 100 << "/dev/rfcomm3";
        QTest::newRow("COM101") << 101 << QString();
        QTest::newRow("negative") << -3 << QString();
    }
    void defaultTable()
    {
        QFETCH(int, port);
        QFETCH(QString, path);
        QCOMPARE(PortTable::defaultTable().devicePath(port), path);
        QCOMPARE(CWinSerialPort::devicePath(port), path); // no VOXDESK_PORTS set
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("malformed");
        QTest::newRow("example") << "3=/dev/ttyUSB0,7=/tmp/unit" << Entries {{3, "/dev/ttyUSB0"}, {7, "/tmp/unit"}}
                                 << QStringList {};
        // Blanks around the number and the path are dropped. The empty pieces between and after
        // commas are skipped and not reported as malformed.
        QTest::newRow("spaces and empty entries") << " 1 = /dev/a ,, 100=/dev/b," << Entries {{1, "/dev/a"}, {100, "/dev/b"}}
                                                  << QStringList {};
        QTest::newRow("empty value") << "" << Entries {} << QStringList {};
        // A bad entry is reported as written, in input order, and parsing goes on: 8=/ok at the
        // end still counts. Refused are a missing or non-numeric number, a missing '=', numbers
        // outside 1 to 100, and paths that are empty or not absolute. Of two entries for port 2
        // the first stays and the second is reported.
        QTest::newRow("malformed")
            << "x=/dev/a,5,0=/dev/zero,101=/dev/b,4=relative,6=,=/dev/c,2=/dev/d,2=/dev/e,-1=/dev/f,8=/ok"
            << Entries {{2, "/dev/d"}, {8, "/ok"}}
            << QStringList {"x=/dev/a", "5", "0=/dev/zero", "101=/dev/b", "4=relative", "6=", "=/dev/c", "2=/dev/e", "-1=/dev/f"};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Entries, entries);
        QFETCH(QStringList, malformed);
        QStringList bad;
        const PortTable t = PortTable::parse(text, &bad);
        QCOMPARE(bad, malformed);
        // Each number names its entry's device; the others name none.
        for (int n = PortTable::FirstPort; n <= PortTable::LastPort; ++n)
            QCOMPARE(t.devicePath(n), entries.value(n));
        // 0 is the number a new CWinSerialPort starts with, so no table text may give it a device.
        QVERIFY(t.devicePath(0).isEmpty());
    }

    void environmentReplacesTheTableWithOneWarning()
    {
        // Two malformed entries and three lookups must give one line in all: the warning gathers
        // both entries, and later lookups with the same value stay silent.
        qputenv("VOXDESK_PORTS", "3=/dev/ttyUSB9,junk,0=/dev/null");
        // Has to stand before the first devicePath() call, as the warning may be written during
        // that lookup.
        StderrCapture capture;
        QCOMPARE(CWinSerialPort::devicePath(3), QString("/dev/ttyUSB9"));
        QVERIFY(CWinSerialPort::devicePath(1).isEmpty()); // the default is gone
        QVERIFY(CWinSerialPort::devicePath(0).isEmpty());
        const QString err = capture.finish();
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.contains("junk") && err.contains("0=/dev/null"), qPrintable(err));
    }

    void opensOnlyUsableTerminals()
    {
        PtyPeer peer(echo);
        QVERIFY(peer.isValid());
        QTemporaryFile plain;
        QVERIFY(plain.open());
        // The two-argument arg() fills both places in one pass, so a percent sign in the first
        // path is not taken for a place marker.
        qputenv("VOXDESK_PORTS", QString("3=%1,4=/dev/null,5=%2,6=/nonexistent/tty")
                                     .arg(peer.slavePath(), plain.fileName()).toLocal8Bit());
        CWinSerialPort port;
        QCOMPARE(port.portNumber(), 0);
        QVERIFY(!port.openPort()); // COM0
        QCOMPARE(int(port.lastOpenFailure()), int(PortOpenFailure::NotInTable));
        // Each way to be refused: 4 is a character device but no terminal, 5 a regular file, 6 a
        // path that does not exist, 7 a number the table leaves out, 101 a number beyond the
        // table's range.
        const std::pair<int, PortOpenFailure> refused[] = {
            {4, PortOpenFailure::NotSerial}, {5, PortOpenFailure::NotSerial}, {6, PortOpenFailure::NoSuchFile},
            {7, PortOpenFailure::NotInTable}, {101, PortOpenFailure::NotInTable}};
        // One port object goes through all the cases, so each refusal must replace the reason left
        // by the one before.
        for (const auto &[n, why] : refused) {
            port.setPortNumber(n);
            QVERIFY2(!port.openPort(), qPrintable(QString::number(n)));
            QVERIFY(!port.isOpen());
            QCOMPARE(int(port.lastOpenFailure()), int(why));
        }
        port.setPortNumber(3);
        QVERIFY(port.openPort());
        QVERIFY(port.isOpen());
        // Success clears the reason; the last refusal had left NotInTable.
        QCOMPARE(int(port.lastOpenFailure()), int(PortOpenFailure::None));
        // Opening a port that is already open succeeds and leaves it open.
        QVERIFY(port.openPort());
        QVERIFY(!port.reserved6(1));
    }

    void isExclusive()
    {
        PtyPeer peer(echo);
        qputenv("VOXDESK_PORTS", QByteArray("3=") + peer.slavePath().toLocal8Bit());
        // Both ports live in one process, so a lock that is held per process would not keep b out.
        CWinSerialPort a, b;
        a.setPortNumber(3);
        b.setPortNumber(3);
        QVERIFY(a.openPort());
        QVERIFY(!b.openPort());
        QCOMPARE(int(b.lastOpenFailure()), int(PortOpenFailure::Busy));
        // Programs that ignore the lock meet the terminal's exclusive mode
        // (only a privileged opener gets past it, to look).
        auto exclusive = [&] {
            // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and
            // O_NONBLOCK keeps the open from waiting for a carrier.
            const int fd = ::open(peer.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd < 0)
                return errno == EBUSY ? 1 : -1;
            // Stays -1 if the ioctl fails, so a failed query matches neither the 1 nor the 0
            // expected below.
            int on = -1;
            ::ioctl(fd, TIOCGEXCL, &on);
            ::close(fd);
            return on;
        };
        QCOMPARE(exclusive(), 1);
        a.closePort();
        // The peer still holds its end, so the terminal outlives the close. 0 needs an open that
        // succeeds and a query that finds the exclusive mode off.
        QCOMPARE(exclusive(), 0);
        QVERIFY(!a.isOpen());
        a.closePort(); // closing a closed port does nothing
        QVERIFY(b.openPort());
    }

    // The second line of the port message names the port, its file and why;
    // a refused open names a group only where joining it would help.
    void openFailureTexts_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("owner"); // empty: the file could not be looked at
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        const QString none;
        const QString root = QStringLiteral("root");
        QTest::newRow("missing") << int(PortOpenFailure::NoSuchFile) << none << none << 0
                                 << QStringLiteral("COM3 (/dev/ttyUSB0): 设备文件不存在")
                                 << QStringLiteral("COM3 (/dev/ttyUSB0): no such file");
        // With nothing known about the file the advice falls back to the dialout group.
        QTest::newRow("permission") << int(PortOpenFailure::PermissionDenied) << none << none << 0
                                    << QStringLiteral("COM3 (/dev/ttyUSB0): 没有权限打开，请把用户加入 dialout 组后重新登录")
                                    << QStringLiteral("COM3 (/dev/ttyUSB0): permission denied: add the user to the dialout group and log in again");
        // The group is advised only when its mode bits give both read and write: 0660 & 0060 is
        // 0060. With 0600, 0640 or 0620 one or both are missing, joining would not help, and the
        // text lists owner, group and mode instead.
        QTest::newRow("permission, other group") << int(PortOpenFailure::PermissionDenied) << root << QStringLiteral("uucp") << 0660
                                                 << QStringLiteral("COM3 (/dev/ttyUSB0): 没有权限打开，请把用户加入 uucp 组后重新登录")
                                                 << QStringLiteral("COM3 (/dev/ttyUSB0): permission denied: add the user to the uucp group and log in again");
        QTest::newRow("permission, group may read and write") << int(PortOpenFailure::PermissionDenied) << root << QStringLiteral("dialout") << 0664
                                                              << QStringLiteral("COM3 (/dev/ttyUSB0): 没有权限打开，请把用户加入 dialout 组后重新登录")
                                                              << QStringLiteral("COM3 (/dev/ttyUSB0): permission denied: add the user to the dialout group and log in again");
        QTest::newRow("permission, owner only") << int(PortOpenFailure::PermissionDenied) << root << root << 0600
                                                << QStringLiteral("COM3 (/dev/ttyUSB0): 没有权限打开（属主 root，组 root，权限 0600）")
                                                << QStringLiteral("COM3 (/dev/ttyUSB0): permission denied (owner root, group root, mode 0600)");
        QTest::newRow("permission, group may only read") << int(PortOpenFailure::PermissionDenied) << QStringLiteral("uucp") << QStringLiteral("dialout") << 0640
                                                         << QStringLiteral("COM3 (/dev/ttyUSB0): 没有权限打开（属主 uucp，组 dialout，权限 0640）")
                                                         << QStringLiteral("COM3 (/dev/ttyUSB0): permission denied (owner uucp, group dialout, mode 0640)");
        QTest::newRow("permission, group may only write") << int(PortOpenFailure::PermissionDenied) << root << QStringLiteral("tty") << 0620
                                                          << QStringLiteral("COM3 (/dev/ttyUSB0): 没有权限打开（属主 root，组 tty，权限 0620）")
                                                          << QStringLiteral("COM3 (/dev/ttyUSB0): permission denied (owner root, group tty, mode 0620)");
        QTest::newRow("busy") << int(PortOpenFailure::Busy) << none << none << 0
                              << QStringLiteral("COM3 (/dev/ttyUSB0): 端口正被其他程序占用")
                              << QStringLiteral("COM3 (/dev/ttyUSB0): busy: another program has it open");
        // Owner and mode are known here but stay out of the text; they matter only to a refused
        // permission.
        QTest::newRow("not serial") << int(PortOpenFailure::NotSerial) << root << root << 0600
                                    << QStringLiteral("COM3 (/dev/ttyUSB0): 不是串口设备")
                                    << QStringLiteral("COM3 (/dev/ttyUSB0): not a serial device");
    }
    void openFailureTexts()
    {
        QFETCH(int, failure);
        QFETCH(QString, owner);
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        const auto f = PortOpenFailure(failure);
        // An empty owner column makes the access unknown, the state fileAccess() reports for a
        // file that does not exist.
        const FileAccess access{!owner.isEmpty(), owner, group, unsigned(mode)};
        QCOMPARE(PortOpenFailures::describe(3, QStringLiteral("/dev/ttyUSB0"), f, true, access), chinese);
        QCOMPARE(PortOpenFailures::describe(3, QStringLiteral("/dev/ttyUSB0"), f, false, access), english);
    }

    // What a refused open explains is read from the file itself.
    void fileAccessOfAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("line"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Owner read and write plus group read give 0400 + 0200 + 0040 = 0640. The mode compared
        // below holds the permission bits without the file type.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const FileAccess access = PortOpenFailures::fileAccess(path);
        QVERIFY(access.known);
        QCOMPARE(access.mode, 0640u);
        QVERIFY(!access.owner.isEmpty());
        QVERIFY(!access.group.isEmpty());
        QVERIFY(!PortOpenFailures::fileAccess(dir.filePath(QStringLiteral("none"))).known);
    }

    void openErrnoReasons()
    {
        QCOMPARE(int(PortOpenFailures::fromOpenErrno(ENOENT)), int(PortOpenFailure::NoSuchFile));
        QCOMPARE(int(PortOpenFailures::fromOpenErrno(EACCES)), int(PortOpenFailure::PermissionDenied));
        QCOMPARE(int(PortOpenFailures::fromOpenErrno(EBUSY)), int(PortOpenFailure::Busy));
        QCOMPARE(int(PortOpenFailures::fromOpenErrno(ENXIO)), int(PortOpenFailure::NotSerial));
        // tellsMore() is true when its first reason explains more than its second. A file that was
        // found but refused beats a missing one, and a missing file beats a number without an
        // entry.
        QVERIFY(PortOpenFailures::tellsMore(PortOpenFailure::PermissionDenied, PortOpenFailure::NoSuchFile));
        QVERIFY(PortOpenFailures::tellsMore(PortOpenFailure::Busy, PortOpenFailure::NotSerial));
        QVERIFY(PortOpenFailures::tellsMore(PortOpenFailure::NoSuchFile, PortOpenFailure::NotInTable));
    }

    void renumbering()
    {
        PtyPeer one(echo), two(echo);
        qputenv("VOXDESK_PORTS", QString("3=%1,4=%2").arg(one.slavePath(), two.slavePath()).toLocal8Bit());
        CWinSerialPort port, probe;
        port.setPortNumber(3);
        QVERIFY(port.openPort());
        port.setPortNumber(3); // same number: stays open
        QVERIFY(port.isOpen());
        port.setPortNumber(4); // reopened on the new number
        QVERIFY(port.isOpen());
        // Ports are exclusive, so the probe can open 3 only if renumbering really released it.
        probe.setPortNumber(3);
        QVERIFY(probe.openPort()); // the old one was let go
        probe.closePort();
        port.setPortNumber(8); // nothing there: left closed, number kept
        QVERIFY(!port.isOpen());
        QCOMPARE(port.portNumber(), 8);
        port.setPortNumber(4); // a closed port is not opened by renumbering
        QVERIFY(!port.isOpen());
    }

    // Bytes that a cooked terminal would eat or change pass unchanged.
    void rawBytesBothWays()
    {
        PtyPeer peer(echo);
        qputenv("VOXDESK_PORTS", QByteArray("3=") + peer.slavePath().toLocal8Bit());
        CWinSerialPort port;
        port.setPortNumber(3);
        QVERIFY(port.openPort());
        std::uint8_t b = 0;
        // With nothing to read, readByte() returns false at once; the pump below relies on that to
        // end its loop.
        QVERIFY(!port.readByte(&b));
        // Under a terminal's usual settings 0x0D would arrive as 0x0A, and 0x11 and 0x13 would be
        // taken as flow control. One byte lost or changed on either way makes the echoed frame
        // differ.
        const std::vector<std::uint8_t> data {0x03, 0x0A, 0x0D, 0x11, 0x13, 0x1A, 0x04, 0x7F, 0xFF, 0x00, 0x1C};
        auto m = DeviceMessage::create(0x40, 1, data.data(), data.size(), 0, 100, 1);
        for (std::uint8_t x : FrameEncoder::encode(*m))
            QVERIFY(port.writeByte(x));
        const std::vector<std::uint8_t> expected = replyFrame(0x40, data);
        std::vector<std::uint8_t> got;
        // Takes what has arrived so far and keeps it in got between calls, so a reply may come in
        // pieces. The comparison is >= so that surplus bytes also end the wait and then show up in
        // QCOMPARE.
        const auto pump = [&] {
            while (port.readByte(&b))
                got.push_back(b);
            return got.size() >= expected.size();
        };
        // Calls pump() again and again while the event loop runs, until the whole frame is in or
        // the time is up.
        QTRY_VERIFY(pump());
        QCOMPARE(got, expected);
        QVERIFY(!port.readByte(&b));
    }

    // The file the port was opened on is what the line check looks at (a few
    // times a second): it going away, or naming another terminal, loses the
    // line even while the descriptor itself still looks fine.
    void lineCheckSeesTheLineGo_data()
    {
        QTest::addColumn<LineLoss>("loss");
        QTest::newRow("file removed") << LineLoss::FileRemoved;
        QTest::newRow("file names another terminal") << LineLoss::FileRepointed;
        QTest::newRow("terminal hung up, file left") << LineLoss::HungUp;
    }

    // An idle line is only looked at when something happened to it; each of
    // these must still be seen without a read or a write.
    void lineCheckSeesTheLineGo()
    {
        QFETCH(LineLoss, loss);
        PtyPeer peer(echo), other(echo);
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("unit"));
        // The port is opened through a link, so its name can vanish or change while the terminal
        // behind it stays alive.
        QVERIFY(QFile::link(peer.slavePath(), link));
        qputenv("VOXDESK_PORTS", QByteArray("3=") + link.toLocal8Bit());
        CWinSerialPort port;
        port.setPortNumber(3);
        QVERIFY(port.openPort());
        QVERIFY(port.checkLine());
        QVERIFY(port.checkLine()); // looking again changes nothing
        if (loss == LineLoss::HungUp) {
            peer.unplug();
        } else {
            // QFile::link() does not replace an existing name, so repointing needs the removal
            // too. No line check runs between the two steps.
            QVERIFY(QFile::remove(link));
            if (loss == LineLoss::FileRepointed)
                QVERIFY(QFile::link(other.slavePath(), link));
        }
        // The file is looked at only a few times a second, so the first calls may still say the
        // line is there. Each retry calls checkLine() again.
        QTRY_VERIFY_WITH_TIMEOUT(!port.checkLine(), 2000);
        // The failed check closes the port by itself and marks it lost; the test never calls
        // closePort().
        QVERIFY(port.isLost());
        QVERIFY(!port.isOpen());
    }

    void unpluggedPortFailsCleanly()
    {
        PtyPeer peer(echo);
        qputenv("VOXDESK_PORTS", QByteArray("3=") + peer.slavePath().toLocal8Bit());
        CWinSerialPort port;
        port.setPortNumber(3);
        QVERIFY(port.openPort());
        peer.unplug();
        // The new table does not touch the port that is already open; it only decides where
        // openPort() looks at the end.
        qputenv("VOXDESK_PORTS", "3=/nonexistent/pts"); // its pty number may be reused by others
        std::uint8_t b = 0;
        // On a dead line reading and writing must report failure, and draining and closing must
        // still return.
        QVERIFY(!port.readByte(&b));
        QVERIFY(!port.writeByte(0x11));
        port.drainInput();
        port.closePort();
        QVERIFY(!port.openPort());
    }
};

// Runs with a QCoreApplication, so no display is needed, yet the QTRY macros have an event loop.
QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
