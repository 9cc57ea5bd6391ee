/*
 * Drives the system setup page against the emulated unit and compares three things: the frames
 * sent, what the unit then holds and what the controls show. One unit and one link last the whole
 * run, while init() puts the unit back to known tables, no locks and a blank password and builds a
 * new page for each data row. Message boxes are accepted and kept in m_warnings, and file dialogs
 * are answered from m_nextFile. A test edits or clicks first, then calls drain(), which returns
 * the requests since the previous call.
 */
#include "ReplyMark.h"
#include "CProtocol.h"
#include "CHEXSpinBox.h"
#include "FileAnswerer.h"
#include "FileSizeLimit.h"
#include "FormSystemLockA.h"
#include "FormSystemSetup.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "StatusAsker.h"
#include "WarningObserver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Bytes = std::vector<std::uint8_t>;

namespace {
// The command bytes by which framesOf() picks a test's own requests out of the traffic.
constexpr int IrWrite = 0xD4;
constexpr int Rs232Write = 0xD6;
constexpr int LockRequest = 0x10;

struct Warning
{
    QString title;
    QString text;
};

// Each code equals its index, so no two keys share one and a table shifted by a byte is noticed.
// It also makes clashes easy to build: giving index 1 the value 0x0A collides with index 10.
Bytes irDefaults()
{
    Bytes t(58);
    for (int i = 0; i < 58; ++i)
        t[std::size_t(i)] = std::uint8_t(i);
    return t;
}

Bytes rs232Defaults()
{
    Bytes t(64);
    // The first seven bytes are framing and the commands count up from 1 after them: index 7 holds
    // 1, index 52 holds 46 (0x2E) and index 63 holds 57.
    const std::uint8_t framing[] = {0x99, 0xAA, 0xBB, 0x55, 0x66, 0x77, 0xFA};
    for (int i = 0; i < 64; ++i)
        t[std::size_t(i)] = i < 7 ? framing[i] : std::uint8_t(i - 6);
    return t;
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened reads as empty, so a comparison with the expected bytes fails
    // without a check of its own.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The function returns void because QVERIFY expands to a plain return. The file is closed when
    // f goes out of scope, so the page can read all of it once this returns.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

// QtTest runs the private slots in the order they are declared and takes the rows of a test from
// the slot with the same name plus _data. Rename both together, or the test runs without its rows.
class TestSystemSetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_online.start());
    }

    void cleanupTestCase()
    {
        m_online.stop();
    }

    // Runs before each data row, not just before each test function, so a row may change the
    // tables, locks and password freely. The lists are cleared and the line drained last, which
    // leaves the first drain() of a test with what the test itself caused.
    void init()
    {
        unit().setIrTable(irDefaults());
        unit().setRs232Table(rs232Defaults());
        unit().setStatusByte(0, 0);
        unit().setStatusByte(1, 0);
        unit().setPassword("    ");
        // The unit's status bytes and the model's copy are separate. Clearing one alone would
        // leave the other with the locks of the row before, and the new page could start out
        // locked.
        m_online.setLocks(0, 0);
        m_page = m_online.host().make<FormSystemSetup>();
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings.append({box->windowTitle(), box->text()});
                // Accepted from the event loop, after this handler has returned; the click under
                // test then goes on without a user.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_page.get());
        new FileAnswerer(
            [this](QWidget *, FileDialogs::Mode, const QString &filters) {
                m_filters << filters;
                // An empty m_nextFile acts as a cancelled dialog. The filters are kept as well, so
                // a test can check which kind of file was asked for.
                return FileDialogs::Answer{m_nextFile, filters};
            },
            m_page.get());
        m_page->show();
        m_warnings.clear();
        m_filters.clear();
        m_nextFile.clear();
        m_online.drain();
    }

    // The page goes while the device it shows still exists, and the observers set up for it belong
    // to this row alone.
    void cleanup() { m_page.reset(); }

    void newPageShowsTheDefaults()
    {
        QVERIFY(m_page->isVisible());
        QCOMPARE(child<QTabWidget>("setuptabWidget")->currentWidget()->objectName(), QStringLiteral("tab_2"));
        QCOMPARE(box("spinbox_IR1")->text(), QStringLiteral("00"));
        QCOMPARE(box("spinbox_des_user")->text(), QStringLiteral("FF"));
        QVERIFY(box("spinbox_des_user")->isEnabled() && box("spinbox_des_user")->isReadOnly());
        // The number in a box's name is one above its index in the table: index 10 is spinbox_IR11
        // and shows "0A". Index 0, the user code, is spinbox_IR1.
        for (int i = 1; i <= 52; ++i)
            QCOMPARE(box(QStringLiteral("spinbox_IR%1").arg(i + 1))->text(),
                     QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper());
        const char *framing[] = {"spinbox_st1", "spinbox_st2", "spinbox_st3", "spinbox_en1",
                                 "spinbox_en2", "spinbox_en3", "spinbox_return"};
        const QStringList framingTexts{"99", "AA", "BB", "55", "66", "77", "FA"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(box(framing[i])->text(), framingTexts[i]);
        QCOMPARE(box("spinbox_music_a_2")->text(), QStringLiteral("01"));
        QCOMPARE(box("spinbox_p5_2")->text(), QStringLiteral("2E"));
        QVERIFY(!child<QLineEdit>("comm_edit")->isEnabled());
        QVERIFY(!child<QPushButton>("btn_lock")->isHidden());
        QVERIFY(child<QPushButton>("btn_unlock")->isHidden());
    }

    void typedUserCodeShowsItsComplement()
    {
        // The page opens on tab_2, and a widget on a hidden tab would not get the keyboard focus,
        // so the tab is changed first.
        child<QTabWidget>("setuptabWidget")->setCurrentWidget(child<QWidget>("tab"));
        CHEXSpinBox *user = box("spinbox_IR1");
        user->setFocus();
        user->selectAll();
        QTest::keyClicks(user, QStringLiteral("a5"));
        // Half typed is not a code yet; Return makes it one.
        QCOMPARE(user->value(), 0x00);
        QCOMPARE(box("spinbox_des_user")->text(), QStringLiteral("FF"));
        QTest::keyClick(user, Qt::Key_Return);
        QCOMPARE(user->value(), 0xA5);
        // The second box shows the bitwise complement: 0xFF - 0xA5 = 0x5A.
        QCOMPARE(box("spinbox_des_user")->text(), QStringLiteral("5A"));
        // Not a hex digit: refused while typing.
        QTest::keyClicks(user, QStringLiteral("g"));
        QTest::keyClick(user, Qt::Key_Return);
        QCOMPARE(user->value(), 0xA5);
    }

    void sharedCodesAreRefused_data()
    {
        QTest::addColumn<bool>("ir");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("expected"); // empty: accepted and sent

        // spinbox_IR2 is index 1, and 0x0A is the default code of index 10, so the message names
        // those two keys and pads the code to two digits.
        QTest::newRow("ir two keys, leading zero") << true << QStringList{"spinbox_IR2"} << QList<int>{0x0A}
                                                 << QStringLiteral("红外控制|数据出错.\n\r0A: 音乐音量加 中置音量减");
        // Index 5 already has the code 0x05; giving it to indexes 1 and 3 as well makes three
        // keys, all named on one line.
        QTest::newRow("ir three keys on one code")
            << true << QStringList{"spinbox_IR2", "spinbox_IR4"} << QList<int>{0x05, 0x05}
            << QStringLiteral("红外控制|数据出错.\n\r05: 音乐音量加 麦克风音量加 效果音量加");
        // The higher code is set first, yet the message lists 01 before 30, so the order comes
        // from the codes and not from the edits. 0x30 is the default of index 48 and 0x01 that of
        // index 1.
        QTest::newRow("ir two codes ascending")
            << true << QStringList{"spinbox_IR53", "spinbox_IR12"} << QList<int>{0x30, 0x01}
            << QStringLiteral("红外控制|数据出错.\n\r01: 音乐音量加平衡加\n\r30: 预置程式1 预置程式5");
        // The user code is not a key, so it takes no part in the check for shared codes.
        QTest::newRow("ir user code may equal a key") << true << QStringList{"spinbox_IR1"} << QList<int>{0x01}
                                                      << QString();
        // Index 7 gets 0x05, which index 11 has by default (11 - 6 = 5).
        QTest::newRow("rs232 two commands")
            << false << QStringList{"spinbox_music_a_2"} << QList<int>{0x05}
            << QStringLiteral("扩展RS232控制|数据出错.\n\r05: 音乐音量加 效果音量加");
        // Here the framing bytes repeat the commands 01 and 02 and are accepted: the check covers
        // the commands alone.
        QTest::newRow("rs232 start byte may equal a command")
            << false << QStringList{"spinbox_st1", "spinbox_return"} << QList<int>{0x01, 0x02} << QString();
    }

    void sharedCodesAreRefused()
    {
        QFETCH(bool, ir);
        QFETCH(QStringList, controls);
        QFETCH(QList<int>, values);
        QFETCH(QString, expected);
        for (int i = 0; i < controls.size(); ++i)
            box(controls[i])->setValue(values[i]);
        m_nextFile = m_dir.filePath(QStringLiteral("shared.tbl"));
        // The rows share this path and an accepted row leaves its file there, which would break a
        // later row's check that nothing was written.
        QFile::remove(m_nextFile);

        // Sending and saving go through the same check, so each button is tried once. A refused
        // table gives two equal warnings, no frame and no file.
        child<QPushButton>(ir ? "btn_down" : "btn_down_rs232")->click();
        const auto frames = OnlineUnit::framesOf(m_online.drain(), ir ? IrWrite : Rs232Write);
        child<QPushButton>(ir ? "btn_filesave" : "btn_save_rs232")->click();
        if (expected.isEmpty()) {
            QCOMPARE(m_warnings.size(), 0);
            QCOMPARE(frames.size(), std::size_t(1));
            QVERIFY(QFile::exists(m_nextFile));
            return;
        }
        QCOMPARE(m_warnings.size(), 2); // send, then save
        for (const Warning &w : m_warnings)
            QCOMPARE(w.title + '|' + w.text, expected);
        QCOMPARE(frames.size(), std::size_t(0));
        QVERIFY(!QFile::exists(m_nextFile));
        // The user's values stay for correcting.
        QCOMPARE(box(controls[0])->value(), values[0]);
    }

    void irTableIsSentAndReadBack()
    {
        box("spinbox_IR1")->setValue(0x12);
        box("spinbox_IR53")->setValue(0x77);
        child<QPushButton>("btn_down")->click();
        const auto frames = OnlineUnit::framesOf(m_online.drain(), IrWrite);
        QCOMPARE(frames.size(), std::size_t(1));
        Bytes expected = irDefaults();
        expected[0] = 0x12;
        expected[52] = 0x77;
        // The boxes end at spinbox_IR53, which is index 52. Indexes 53 to 57 go out as 0xFF
        // whatever the table held, here 0x35 to 0x39.
        std::fill(expected.begin() + 53, expected.end(), 0xFF);
        QCOMPARE(frames[0].data, expected);
        QCOMPARE(unit().irTable(), expected);

        Bytes fromUnit = irDefaults();
        fromUnit[0] = 0x40;
        fromUnit[5] = 0x99;
        fromUnit[57] = 0xEE;
        unit().setIrTable(fromUnit);
        // Sets up three states that can be told apart: the model gets 0x11 by a read, then the
        // unit moves on to 0x22 without one. If the infrared read below fetched the RS-232 table
        // too, spinbox_st1 would show 0x22.
        Bytes rs = rs232Defaults();
        rs[0] = 0x11;
        unit().setRs232Table(rs);
        device()->readRs232Table(); // the page reloads both tabs on the infrared answer
        QTRY_COMPARE_WITH_TIMEOUT(box("spinbox_st1")->value(), 0x11, OnlineUnit::WaitMs);
        rs[0] = 0x22;
        unit().setRs232Table(rs);
        // Set by hand first, so that the Arrived checked below must come from this read and not
        // from an earlier one.
        device()->replyMark().set(ReplyMark::Waiting);
        child<QPushButton>("btn_read")->click();
        QTRY_COMPARE_WITH_TIMEOUT(box("spinbox_IR6")->value(), 0x99, OnlineUnit::WaitMs);
        QCOMPARE(int(device()->replyMark().value()), int(ReplyMark::Arrived));
        // 0xFF - 0x40 = 0xBF: the complement follows a table read from the unit as it does a typed
        // code.
        QCOMPARE(box("spinbox_des_user")->text(), QStringLiteral("BF"));
        QCOMPARE(m_page->irKeys[57], 0xEE); // kept though not shown
        QCOMPARE(box("spinbox_st1")->value(), 0x11); // the model's copy, not the unit's newer one
    }

    void rs232TableIsSentAndReadBack()
    {
        box("spinbox_en3")->setValue(0x78);
        box("spinbox_p5_2")->setValue(0x60);
        child<QPushButton>("btn_down_rs232")->click();
        const auto frames = OnlineUnit::framesOf(m_online.drain(), Rs232Write);
        QCOMPARE(frames.size(), std::size_t(1));
        // Unlike the infrared table, this one is sent with all 64 bytes as they stand, with no
        // 0xFF put in at the end.
        Bytes expected = rs232Defaults();
        expected[5] = 0x78;
        expected[52] = 0x60;
        QCOMPARE(frames[0].data, expected);
        QCOMPARE(unit().rs232Table(), expected);

        Bytes fromUnit = rs232Defaults();
        fromUnit[6] = 0xFB;
        fromUnit[63] = 0xAB;
        unit().setRs232Table(fromUnit);
        device()->replyMark().set(ReplyMark::Waiting);
        child<QPushButton>("btn_read_rs232")->click();
        QTRY_COMPARE_WITH_TIMEOUT(box("spinbox_return")->value(), 0xFB, OnlineUnit::WaitMs);
        QCOMPARE(int(device()->replyMark().value()), int(ReplyMark::Arrived));
        // The edit made above was 0x78. The default coming back shows that the answer replaces the
        // whole table and not just the codes that differ from the last one sent.
        QCOMPARE(box("spinbox_en3")->value(), 0x77);
        QCOMPARE(m_page->rs232Commands[63], 0xAB);
    }

    // A table the unit does not confirm is named, and the page shows what
    // the unit holds, not what was sent.
    void unconfirmedTableIsNamed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("warning");
        QTest::newRow("infrared") << "btn_down" << "spinbox_IR6" << IrWrite << QStringLiteral("红外表未能发送到机器.");
        QTest::newRow("RS-232") << "btn_down_rs232" << "spinbox_en3" << Rs232Write
                                << QStringLiteral("RS-232表未能发送到机器.");
    }

    void unconfirmedTableIsNamed()
    {
        QFETCH(QString, button);
        QFETCH(QString, control);
        QFETCH(int, command);
        QFETCH(QString, warning);
        // For the infrared row this is 0x05 and the edit becomes 0x85; for RS-232 it is 0x77 and
        // becomes 0xF7. The high bit makes a change that the check for shared codes accepts, so
        // the table really goes out.
        const int held = box(control)->value();
        const Bytes before = command == IrWrite ? unit().irTable() : unit().rs232Table();
        box(control)->setValue(held ^ 0x80); // a code no other key has
        // The unit drops just this command, so the send goes unconfirmed while status queries and
        // table reads are still answered.
        unit().setIgnoredCommands({std::uint8_t(command)});
        const StatusAsker asking(device());
        child<QPushButton>(button)->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_warnings.size(), 1, OnlineUnit::WaitMs);
        // The unit lasts for the whole run, so an ignored command left here would make later tests
        // lose their tables.
        unit().setIgnoredCommands({});
        QCOMPARE(m_warnings[0].text, warning);
        QCOMPARE(command == IrWrite ? unit().irTable() : unit().rs232Table(), before);
        // The warning and the reload do not come at the same moment, so the box is waited for and
        // not compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(box(control)->value(), held, OnlineUnit::WaitMs);
    }

    void tableFiles_data()
    {
        QTest::addColumn<bool>("ir");
        QTest::newRow("infrared") << true;
        QTest::newRow("rs232") << false;
    }

    // Runs one sequence on one page: save, open, files of odd sizes, then three saves that must
    // not touch the good file. The steps build on each other, as later ones compare with the bytes
    // saved by the first.
    void tableFiles()
    {
        QFETCH(bool, ir);
        const QString path = m_dir.filePath(ir ? QStringLiteral("keys.ycf") : QStringLiteral("keys.ys2"));
        // Casting one side to the base class lets the other convert to it, so one expression
        // covers both tables. It is a reference: writes go to the page's own table, not to a copy.
        CodeTable &table = ir ? static_cast<CodeTable &>(m_page->irKeys) : m_page->rs232Commands;
        CHEXSpinBox *edited = box(ir ? "spinbox_IR10" : "spinbox_pitch_p_2");
        QPushButton *save = child<QPushButton>(ir ? "btn_filesave" : "btn_save_rs232");
        QPushButton *open = child<QPushButton>(ir ? "btn_fileopen" : "btn_open_rs232");

        table[60] = 0x5C; // no control, still saved
        edited->setValue(0xC3);
        m_nextFile = path;
        save->click();
        QCOMPARE(m_filters.value(0), ir ? QStringLiteral("REMOTE CONTROL Files (*.ycf)")
                                        : QStringLiteral("rs232 Files (*.ys2)"));
        const QByteArray saved = fileBytes(path);
        QCOMPARE(saved.size(), 64);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(table.data()), 64), saved);
        QCOMPARE(std::uint8_t(saved[60]), 0x5C);

        // Both values are changed after saving, so finding them again below proves that they came
        // from the file.
        edited->setValue(0x00);
        table[60] = 0;
        open->click();
        QCOMPARE(edited->value(), 0xC3);
        QCOMPARE(table[60], 0x5C);

        // Files made elsewhere: a short one leaves the missing codes 0, a long
        // one gives its first 64 bytes; an empty one holds no table and is
        // refused, leaving table and controls alone.
        const int controlled = ir ? 9 : 30;
        // Size 0 must come first, since it checks that 0xC3 and 0x5C from the open above are still
        // there and the other sizes overwrite both.
        for (int size : {0, 7, 63, 65, 100}) {
            m_warnings.clear();
            QByteArray content(size, '\0');
            for (int i = 0; i < size; ++i)
                content[i] = char(i + 1);
            const QString other = m_dir.filePath(QStringLiteral("other%1").arg(size));
            writeFile(other, content);
            m_nextFile = other;
            open->click();
            if (size == 0) {
                QCOMPARE(m_warnings.size(), 1);
                QCOMPARE(m_warnings[0].title, QStringLiteral("Read File"));
                QCOMPARE(m_warnings[0].text, QStringLiteral("file size is error"));
                QCOMPARE(edited->value(), 0xC3);
                QCOMPARE(table[60], 0x5C);
                continue;
            }
            QVERIFY(m_warnings.isEmpty());
            // Byte i of the file is i + 1. With 7 bytes, indexes 0 to 6 hold 1 to 7 and the rest
            // 0, so both edited boxes show 0; with 63 bytes just index 63 is 0; with 65 or 100 the
            // table ends at 64.
            for (int i = 0; i < 64; ++i)
                QCOMPARE(int(table[i]), i < size ? i + 1 : 0);
            QCOMPARE(edited->value(), controlled < size ? controlled + 1 : 0);
        }
        table[60] = 0x5C;
        edited->setValue(0xC3);

        // A file that cannot be written leaves the old one intact.
        m_warnings.clear();
        // The directories in this path do not exist, so the file cannot be created.
        m_nextFile = m_dir.filePath(QStringLiteral("missing/dir/x"));
        save->click();
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].title, QStringLiteral("Write File"));
        QVERIFY(m_warnings[0].text.startsWith(QStringLiteral("Cannot write file ") + m_nextFile));

        // Cancelled dialogs do nothing.
        m_warnings.clear();
        m_nextFile.clear();
        save->click();
        open->click();
        QCOMPARE(m_warnings.size(), 0);
        QCOMPARE(fileBytes(path), saved);

        // On a full disk the old file keeps its bytes and the save is reported.
        edited->setValue(0x3C);
        m_nextFile = path;
        {
            // A limit of 16 is less than the 64 bytes of a table, so the write fails partway. The
            // limit has a block of its own, so that it does not extend over the checks that
            // follow.
            FileSizeLimit full(16);
            QVERIFY(full.isSet());
            save->click();
        }
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].title + '|' + m_warnings[0].text,
                 QStringLiteral("Write File|Cannot write file %1: File too large.").arg(path));
        QCOMPARE(fileBytes(path), saved);
        // Looks for a temporary file left beside the target, named like it with a dot and a
        // suffix, such as "keys.ycf." and more. The target itself has no dot after its name and
        // does not match.
        for (const QString &left : QDir(m_dir.path()).entryList(QDir::Files))
            QVERIFY2(!left.startsWith(QFileInfo(path).fileName() + '.'), qPrintable(left));
    }

    void lockPresetsSendTheirFlags_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<int>("flagsB");
        // The first preset is the other two joined: 0x0E | 0x10 = 0x1E, and 0xF6 | 0x00 = 0xF6.
        QTest::newRow("parameters and program") << "radioButton" << 0x1E << 0xF6;
        QTest::newRow("parameters only") << "radioButton_2" << 0x0E << 0xF6;
        QTest::newRow("program only") << "radioButton_3" << 0x10 << 0x00;
    }

    // Follows one lock through its whole life: the preset goes out, the page turns to its locked
    // state, a wrong password fails and the right one unlocks. Qt's messages are collected during
    // the lock request, to show that the password is not written to the log.
    void lockPresetsSendTheirFlags()
    {
        QFETCH(QString, radio);
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        QStringList logged;
        m_logged = &logged;
        const QtMessageHandler previous = qInstallMessageHandler(collectMessages);

        child<QRadioButton>(radio)->click();
        QLineEdit *password = child<QLineEdit>("lineEdit");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(password, QStringLiteral("Ab1x9")); // a fifth character is not taken
        QCOMPARE(password->text(), QStringLiteral("Ab1x"));
        // Shortened to three characters, so that the frame below shows the blank that fills the
        // password up to four.
        password->setText(QStringLiteral("Ab1"));
        child<QPushButton>("btn_lock")->click();
        const auto frames = OnlineUnit::framesOf(m_online.drain(), LockRequest);
        // The handler is put back before m_logged is cleared. The list is a local of this
        // function, so the pointer must not outlive it.
        qInstallMessageHandler(previous);
        m_logged = nullptr;

        QCOMPARE(frames.size(), std::size_t(1));
        // Two bytes of flags, then four of password. Unlocking uses the same request with both
        // flags 0, as the frames further down show.
        QCOMPARE(frames[0].data, (Bytes{std::uint8_t(flagsA), std::uint8_t(flagsB), 'A', 'b', '1', ' '}));
        QVERIFY(password->text().isEmpty());
        for (const QString &line : logged)
            QVERIFY2(!line.contains(QStringLiteral("Ab1")), qPrintable(line));
        // The status read after the request shows the unit locked.
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>("btn_unlock")->isHidden(), OnlineUnit::WaitMs);
        QCOMPARE(m_page->lockFlagsA(), flagsA);
        QCOMPARE(m_page->lockFlagsB(), flagsB);
        QVERIFY(!child<QPushButton>("btn_lock")->isEnabled());
        QVERIFY(!child<QGroupBox>("groupBox_2")->isEnabled());
        QVERIFY(child<QGroupBox>("groupBox_2")->isHidden());
        // One box is checked for each flag byte: 0x10 of the first is checkBox_5, 0x80 of the
        // second is checkBox_17. "Program only" (0x10, 0x00) thus checks the first and not the
        // second.
        QCOMPARE(child<QCheckBox>("checkBox_5")->isChecked(), (flagsA & 0x10) != 0);
        QCOMPARE(child<QCheckBox>("checkBox_17")->isChecked(), (flagsB & 0x80) != 0);
        QCOMPARE(device()->busyLevel(), 0);

        // The lock button of the unlocked state cannot start a second request.
        child<QPushButton>("btn_lock")->click();
        QVERIFY(OnlineUnit::framesOf(m_online.drain(), LockRequest).empty());

        // A wrong password keeps the lock; the right one clears it.
        password->setText(QStringLiteral("zz"));
        child<QPushButton>("btn_unlock")->click();
        auto sent = OnlineUnit::framesOf(m_online.drain(), LockRequest);
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0].data, (Bytes{0, 0, 'z', 'z', ' ', ' '}));
        QVERIFY(!child<QPushButton>("btn_unlock")->isHidden());
        QVERIFY(password->text().isEmpty());
        password->setText(QStringLiteral("Ab1"));
        child<QPushButton>("btn_unlock")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>("btn_lock")->isHidden(), OnlineUnit::WaitMs);
        QVERIFY(child<QPushButton>("btn_lock")->isEnabled());
        QVERIFY(!child<QPushButton>("btn_unlock")->isEnabled());
        // Asks the unit itself, since the buttons alone would show just what the page believes.
        QCOMPARE(unit().statusByte(0), 0);
        QCOMPARE(m_warnings.size(), 0);
    }

    // A send that the full queue refused still reaches the unit: a table on
    // a later tick, a lock request while its flow waits.
    void refusedSendsReachTheUnit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("command");
        QTest::newRow("infrared table") << "btn_down" << IrWrite;
        QTest::newRow("RS-232 table") << "btn_down_rs232" << Rs232Write;
        QTest::newRow("lock") << "btn_lock" << LockRequest;
    }

    // Fills the protocol's queue while its thread cannot work it off, clicks the button, then lets
    // the thread go and expects the request exactly once. Both a lost request and one sent twice
    // fail the last check.
    void refusedSendsReachTheUnit()
    {
        QFETCH(QString, button);
        QFETCH(int, command);
        auto *protocol = dynamic_cast<CProtocol *>(m_online.link().protocol);
        QVERIFY(protocol);
        child<QRadioButton>("radioButton")->click();
        child<QLineEdit>("lineEdit")->setText(QStringLiteral("Ab1"));
        // The protocol thread parks on the exchange lock while the queue
        // fills; the lock is let go while the click's send waits.
        QTRY_VERIFY(!protocol->isBusy());
        protocol->exchangeLock().lock();
        // Let go in the end whatever happens, so that later tests can run.
        struct Held
        {
            QMutex &lock;
            bool held = true;
            void release()
            {
                if (std::exchange(held, false))
                    lock.unlock();
            }
            ~Held() { release(); }
        } held{protocol->exchangeLock()};
        // Declared after held, so it is destroyed first and cannot fire into a dead object.
        QTimer later;
        later.setSingleShot(true);
        connect(&later, &QTimer::timeout, this, [&held] { held.release(); });
        later.start(300);
        // One command is sent ahead for the thread to take out of the queue and wait with. Once
        // the count is back to 0, the thread is parked and what the loop below adds stays queued.
        // The 250 ms allowed are less than the 300 ms of the timer, so the lock is still held at
        // that point.
        QVERIFY(device()->sendSubParam(0, 1));
        QTRY_COMPARE_WITH_TIMEOUT(protocol->queuedCount(), 0, 250);
        // Sends until the queue refuses, so that the button's own request meets a full queue
        // whatever its size is.
        while (device()->sendSubParam(0, 1)) {
        }
        child<QPushButton>(button)->click();
        QTRY_VERIFY(!held.held);
        QTRY_COMPARE_WITH_TIMEOUT(protocol->queuedCount(), 0, 20000);
        // The ticks are needed here: a refused table is sent again on a tick, which drain() would
        // not run.
        const auto frames = OnlineUnit::framesOf(m_online.tickUntilQuiet(), command);
        QCOMPARE(frames.size(), std::size_t(1));
    }

    // A status refresh between choosing and locking: the radio still shown
    // checked is the choice that goes out.
    void lockAfterAStatusRefreshUsesTheCheckedRadio_data() { lockPresetsSendTheirFlags_data(); }

    void lockAfterAStatusRefreshUsesTheCheckedRadio()
    {
        QFETCH(QString, radio);
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        child<QRadioButton>(radio)->click();
        QLineEdit *password = child<QLineEdit>("lineEdit");
        password->setText(QStringLiteral("abc"));
        // The status that follows the connect empties the password edit, and that is the sign
        // waited for that the refresh has reached the page.
        device()->sendConnect();
        QTRY_COMPARE_WITH_TIMEOUT(password->text(), QString(), OnlineUnit::WaitMs);
        QVERIFY(child<QRadioButton>(radio)->isChecked());
        // Takes the frames of the connect out of the log before the lock request is made.
        m_online.drain();

        password->setText(QStringLiteral("k9"));
        child<QPushButton>("btn_lock")->click();
        const auto frames = OnlineUnit::framesOf(m_online.drain(), LockRequest);
        QCOMPARE(m_warnings.size(), 0);
        QCOMPARE(frames.size(), std::size_t(1));
        QCOMPARE(frames[0].data, (Bytes{std::uint8_t(flagsA), std::uint8_t(flagsB), 'k', '9', ' ', ' '}));
    }

    void lockRequestsAreRefused_data()
    {
        QTest::addColumn<bool>("unlock");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("warning");
        // Locking needs an option and one to four letters or digits; unlocking needs no option and
        // has a wider rule for the password, hence its other text.
        const QString choose = QStringLiteral("加锁|请选择加锁选项.");
        const QString bad = QStringLiteral("密码|请输入1到4位字母或数字的密码。");
        QTest::newRow("no option chosen") << false << QString() << "ab" << choose;
        QTest::newRow("lock, empty password") << false << "radioButton_3" << QString() << bad;
        QTest::newRow("lock, not letters or digits") << false << "radioButton_3" << "a b" << bad;
        QTest::newRow("unlock, not ASCII") << true << QString() << QStringLiteral("密") << QStringLiteral("密码|请输入不超过4位的英文字符密码。");
    }

    void lockRequestsAreRefused()
    {
        QFETCH(bool, unlock);
        QFETCH(QString, radio);
        QFETCH(QString, password);
        QFETCH(QString, warning);
        if (!radio.isEmpty())
            child<QRadioButton>(radio)->click();
        // setText() bypasses what the edit lets a user type, so these passwords get as far as the
        // check behind the button.
        child<QLineEdit>("lineEdit")->setText(password);
        if (unlock) {
            // Only the model is told of the lock, and the refresh makes the page show it. 0x08 has
            // no box on the page but still counts as locked.
            m_online.setLocks(0, 0x08);
            device()->broadcastRefresh(2, 0, 0);
            // Set a second time because the status refresh empties the edit.
            child<QLineEdit>("lineEdit")->setText(password);
            child<QPushButton>("btn_unlock")->click();
        } else {
            child<QPushButton>("btn_lock")->click();
        }
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].title + '|' + m_warnings[0].text, warning);
        QVERIFY(OnlineUnit::framesOf(m_online.drain(), LockRequest).empty());
        // A refused request must not leave the device marked busy.
        QCOMPARE(device()->busyLevel(), 0);
    }

    // A unit locked by other software with a blank password, or with
    // characters this editor never locks with, can still be unlocked here.
    void unlockReachesAnyPassword_data()
    {
        QTest::addColumn<QByteArray>("unitPassword");
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty edit, blank password") << QByteArray("    ") << QString();
        QTest::newRow("punctuation and blank") << QByteArray("a-~ ") << QStringLiteral("a-~");
        QTest::newRow("four printable") << QByteArray("#@x!") << QStringLiteral("#@x!");
    }

    void unlockReachesAnyPassword()
    {
        QFETCH(QByteArray, unitPassword);
        QFETCH(QString, typed);
        unit().setPassword(unitPassword.constData());
        m_online.setLocks(0x02, 0);
        device()->broadcastRefresh(2, 0, 0);
        QVERIFY(!child<QPushButton>("btn_unlock")->isHidden());
        QLineEdit *password = child<QLineEdit>("lineEdit");
        // Typed key by key and not set, which shows that the edit takes punctuation while the page
        // is in its locked state.
        QTest::keyClicks(password, typed);
        QCOMPARE(password->text(), typed);
        child<QPushButton>("btn_unlock")->click();
        const auto sent = OnlineUnit::framesOf(m_online.drain(), LockRequest);
        QCOMPARE(sent.size(), std::size_t(1));
        // Unlocking sends two zero flags and the password filled with blanks to four bytes: "a-~"
        // goes out as "a-~ " and an empty edit as four blanks.
        Bytes expected{0, 0};
        expected.insert(expected.end(), unitPassword.begin(), unitPassword.end());
        QCOMPARE(sent[0].data, expected);
        QTRY_VERIFY_WITH_TIMEOUT(!child<QPushButton>("btn_lock")->isHidden(), OnlineUnit::WaitMs);
        QCOMPARE(unit().statusByte(0), 0);
        QVERIFY(m_warnings.isEmpty());
        // Back to locking, the edit takes letters and digits only again.
        QTest::keyClicks(password, QStringLiteral("a-b"));
        QCOMPARE(password->text(), QStringLiteral("ab"));
    }

    void statusRefreshShowsTheLockState_data()
    {
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<QStringList>("checked");
        // Unlocked, the boxes keep the checked radio's preset.
        QTest::newRow("unlocked") << 0 << 0
                                  << QStringList{"checkBox_2",  "checkBox_3",  "checkBox_4",  "checkBox_5",
                                                 "checkBox_11", "checkBox_12", "checkBox_14", "checkBox_15",
                                                 "checkBox_16", "checkBox_17"};
        QTest::newRow("program") << 0x10 << 0x00 << QStringList{"checkBox_5"};
        QTest::newRow("mic volume and centre volume") << 0x01 << 0x40 << QStringList{"checkBox", "checkBox_16"};
        // These bits check nothing, yet the page must still show itself locked, as the test works
        // that out from the flags and not from the boxes.
        QTest::newRow("bits without a box") << 0xC0 << 0x08 << QStringList{};
    }

    void statusRefreshShowsTheLockState()
    {
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        QFETCH(QStringList, checked);
        child<QRadioButton>("radioButton")->click(); // checks boxes a lock report replaces
        child<QLineEdit>("lineEdit")->setText(QStringLiteral("abc"));
        // Set in the unit and not in the model, so the flags reach the page by the status read
        // that the connect brings.
        unit().setStatusByte(0, std::uint8_t(flagsA));
        unit().setStatusByte(1, std::uint8_t(flagsB));
        device()->broadcastRefresh(229, 0, 0); // other codes change nothing
        QCOMPARE(child<QLineEdit>("lineEdit")->text(), QStringLiteral("abc"));
        device()->sendConnect();
        QTRY_COMPARE_WITH_TIMEOUT(child<QLineEdit>("lineEdit")->text(), QString(), OnlineUnit::WaitMs);
        const QStringList boxes{"checkBox",    "checkBox_2",  "checkBox_3",  "checkBox_4",  "checkBox_5",
                                "checkBox_10", "checkBox_11", "checkBox_12", "checkBox_14", "checkBox_15",
                                "checkBox_16", "checkBox_17"};
        // Goes through all the boxes and not just the expected ones, so a box left checked from
        // the preset is caught too.
        for (const QString &name : boxes)
            QVERIFY2(child<QCheckBox>(name)->isChecked() == checked.contains(name), qPrintable(name));
        const bool locked = flagsA || flagsB;
        QCOMPARE(!child<QPushButton>("btn_unlock")->isHidden(), locked);
        QCOMPARE(!child<QPushButton>("btn_lock")->isHidden(), !locked);
        QCOMPARE(!child<QGroupBox>("groupBox_2")->isHidden(), !locked);
        // A lock report replaces the boxes but leaves the chosen radio alone, which is what a
        // later lock request goes by.
        QVERIFY(child<QRadioButton>("radioButton")->isChecked());
    }

    // Tries the other lock page, built here beside m_page on the same device. child() searches
    // m_page, so the controls of this page are looked up through page itself.
    void olderLockPage()
    {
        const auto page = m_online.host().make<FormSystemLockA>();
        QVERIFY(page->isHidden());
        auto *box8 = page->findChild<QCheckBox *>(QStringLiteral("checkBox_8"));
        QCOMPARE(box8->text(), QStringLiteral("音量变调"));
        // The labels take their final texts on a tick, so the same box is read before and after
        // one.
        device()->broadcastTimeOut();
        QCOMPARE(box8->text(), QStringLiteral("音乐变调"));
        QCOMPARE(page->findChild<QCheckBox *>(QStringLiteral("checkBox_9"))->text(), QStringLiteral("主音量"));
        QCOMPARE(page->findChild<QGroupBox *>(QStringLiteral("groupBox_2"))->title(), QStringLiteral("加锁选项"));

        auto *password = page->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        page->findChild<QRadioButton *>(QStringLiteral("radioButton_2"))->click();
        password->setText(QStringLiteral("q7"));
        page->findChild<QPushButton *>(QStringLiteral("btn_lock"))->click();
        auto sent = OnlineUnit::framesOf(m_online.drain(), LockRequest);
        QCOMPARE(sent.size(), std::size_t(1));
        // This page's second preset has 0x06 as its second byte, where FormSystemSetup sends 0xF6.
        QCOMPARE(sent[0].data, (Bytes{0x0E, 0x06, 'q', '7', ' ', ' '}));
        QTRY_VERIFY_WITH_TIMEOUT(page->lockFlagsB() == 0x06, OnlineUnit::WaitMs);
        QVERIFY(page->findChild<QCheckBox *>(QStringLiteral("checkBox_7"))->isChecked());
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("btn_unlock"))->isHidden());

        password->setText(QStringLiteral("q7"));
        page->findChild<QPushButton *>(QStringLiteral("btn_unlock"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(page->lockFlagsA() == 0 && page->lockFlagsB() == 0, OnlineUnit::WaitMs);
        QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("btn_lock"))->isHidden());
        QCOMPARE(m_warnings.size(), 0);
    }

private:
    static void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (m_logged)
            m_logged->append(message);
    }

    template <typename T>
    T *child(const QString &name) const
    {
        T *w = m_page->findChild<T *>(name);
        // A wrong name ends the run with that name in the message, so callers can use the result
        // without a null check.
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    CHEXSpinBox *box(const QString &name) const { return child<CHEXSpinBox>(name); }
    IDEVICE *device() const { return m_online.device(); }
    unitemu::UnitEmulator &unit() { return m_online.unit(); }

    OnlineUnit m_online;
    QTemporaryDir m_dir;
    // Declared after m_online and so destroyed before it, should a page still be there at the end.
    std::unique_ptr<FormSystemSetup> m_page;
    QList<Warning> m_warnings;
    QStringList m_filters;
    QString m_nextFile;
    // Static because a Qt message handler is a plain function and has no object to reach the list
    // through. Null means that nothing is collected.
    static inline QStringList *m_logged = nullptr;
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSystemSetup)
#include "tst_systemsetup.moc"
