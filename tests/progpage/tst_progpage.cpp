/*
 * Works the program page itself against an emulated unit: listing entries, naming and storing,
 * reading, recalling, writing, deleting and locking. Tests click buttons or call the page, then
 * compare the frames the unit logged, the device's live image and the refreshes the recorder
 * caught; init() empties the log and the recorder each time. Dialogs run inside the click that
 * opens them, so their answer is arranged with answerNextModal() beforehand. The unit's programs
 * and names are not reset between tests, so a test that changes something later ones rely on puts
 * it back.
 */
#include "CLongFlowGuard.h"
#include "ConfirmedWrite.h"
#include "FlowPace.h"
#include "FormProg.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "ProgramImage.h"
#include "ProgramName.h"
#include "ProgPageSupport.h"
#include "RefreshCode.h"
#include "StatusAsker.h"
#include "StatusRecord.h"
#include "WarningObserver.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using unitemu::Fault;

namespace {
constexpr int ReadChunk = 0xF1;
constexpr int WriteChunk = 0xF0;
constexpr int Store = 0xF2;
constexpr int Recall = 0xF3;
constexpr int Delete = 0xF4;
constexpr int ReadEntry = 0xF6;

// Builds a 512-byte image whose bytes step by 7 and wrap at 256: with seed 3, byte 100 is 3 + 700
// = 703, stored as 191. Neighbouring chunks therefore differ, and one in the wrong place shows.
// Byte 0 marks the program as used, and the last two bytes are the marks an image needs to be
// accepted; with valid false they are 0x12 and 0x34, which the page is expected to report.
std::vector<std::uint8_t> patterned(std::uint8_t seed, bool valid)
{
    std::vector<std::uint8_t> image(512);
    for (int i = 0; i < 512; ++i)
        image[std::size_t(i)] = std::uint8_t(seed + i * 7);
    image[0] = 1;
    image[510] = valid ? 0xA5 : 0x12;
    image[511] = valid ? 0x5A : 0x34;
    return image;
}


QString buttonText(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name))->text();
}

// Picks the button by its visible text, which must match in full; an & for a shortcut in the label
// would count as part of it. QFAIL marks the test as failed but returns from this helper alone, so
// the caller runs on.
void clickButton(QWidget *modal, const QString &text)
{
    for (QPushButton *b : modal->findChildren<QPushButton *>())
        if (b->text() == text) {
            b->click();
            return;
        }
    QFAIL("button not found");
}
}

class TestProgramPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_unit.start());
        m_page = m_unit.host().make<FormProg>();
        new FlowPace(0.05, m_page.get());
        // Listens to the device rather than the page, so it also catches refreshes the page sends
        // out through it.
        m_recorder = std::make_unique<RefreshRecorder>(m_unit.device());
        m_page->show(); // a page seen carries the unit's texts and its buttons follow the tick
    }

    void cleanupTestCase()
    {
        // The recorder and the page both hang on the unit's device or host, so they go before the
        // unit stops.
        m_recorder.reset();
        m_page.reset();
        m_unit.stop();
    }

    void init()
    {
        m_unit.unit().clearFaults();
        m_unit.drain();
        m_recorder->clear();
    }

    void shownPageHasChineseTexts()
    {
        QCOMPARE(buttonText(m_page.get(), "btn_reload"), QStringLiteral("调用"));
        QCOMPARE(buttonText(m_page.get(), "btn_save"), QStringLiteral("保存到机器"));
        QCOMPARE(buttonText(m_page.get(), "btn_delete_all"), QStringLiteral("删除全部程式"));
        auto *tabs = m_page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("用户程式"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("预置程式"));
    }

    void entriesAreListed()
    {
        // The name field is 15 bytes: 13 characters and two spaces of padding, which the table
        // must not show.
        m_unit.unit().setProgramName(4, {'L', 'o', 'n', 'g', ' ', 'N', 'a', 'm', 'e', ' ', 'X', 'Y', 'Z', ' ', ' '});
        m_page->selectProgram(1);
        // Returns before the entries are in; they arrive through the event loop. Row 29 is the
        // last of the thirty, so the test waits for that one before it looks at the rest.
        m_page->refreshProgramEntries();
        QTRY_COMPARE_WITH_TIMEOUT(m_page->userTable()->item(29, 2)->text(), QStringLiteral("User 30"),
                                  OnlineUnit::WaitMs);
        QCOMPARE(m_page->userTable()->item(0, 2)->text(), QStringLiteral("User 01"));
        QCOMPARE(m_page->userTable()->item(3, 2)->text(), QStringLiteral("Long Name XYZ"));
        // In the user table column 1 has the icon of a used program and column 2 the name; in the
        // preset table further down the name is in column 1.
        QVERIFY(!m_page->userTable()->item(0, 1)->icon().isNull());
        QCOMPARE(m_page->userTable()->currentRow(), 0);
        // One request for each user program; the presets are not read while a user row is current.
        QCOMPARE(OnlineUnit::framesOf(m_unit.drain(), ReadEntry).size(), std::size_t(30));

        m_page->selectProgram(31);
        m_page->refreshProgramEntries();
        QTRY_COMPARE_WITH_TIMEOUT(m_page->presetTable()->item(14, 1)->text(), QStringLiteral("Effect 15"),
                                  OnlineUnit::WaitMs);
        QCOMPARE(m_page->programName(31), QStringLiteral("Effect 01"));
        // Leaves a user program current, so the following tests do not begin on the presets.
        m_page->selectProgram(1);
    }

    void storeSendsPaddedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        // The field is always sent full: "Song" goes out with eleven spaces after it, and an empty
        // name as fifteen.
        QTest::newRow("short") << QStringLiteral("Song") << QByteArray("Song           ");
        QTest::newRow("empty") << QString() << QByteArray(15, ' ');
        // Seven Chinese characters fill 14 bytes; the eighth would not fit.
        QTest::newRow("chinese") << QStringLiteral("一二三四五六七八")
                                 << (QByteArray::fromHex("d2bbb6fec8fdcbc4cee5c1f9c6df") + ' ');
    }

    void storeSendsPaddedName()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        m_page->selectProgram(6);
        // Set up before the click, because the click does not return until the dialog has been
        // closed.
        answerNextModal([typed](QWidget *dialog) {
            // The dialog opens with the program's last directory name.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            QCOMPARE(edit->text(), QStringLiteral("User 06"));
            edit->setText(typed);
            clickButton(dialog, QStringLiteral("确定"));
        });
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_save")), Qt::LeftButton);
        const auto frames = m_unit.drain();
        const auto stores = OnlineUnit::framesOf(frames, Store);
        QCOMPARE(stores.size(), std::size_t(1));
        // A store carries the program number in its first byte and the 15 bytes of the name after
        // it.
        QCOMPARE(stores[0].data[0], 6);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(stores[0].data.data() + 1), 15), sent);
        // The page reads the entry back once after a store, so its row shows what the unit took.
        QCOMPARE(OnlineUnit::framesOf(frames, ReadEntry).size(), std::size_t(1));
        // Put the name back for the next row.
        m_unit.unit().setProgramName(6, {'U', 's', 'e', 'r', ' ', '0', '6', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        // The page's row is put back along with the unit's name, since the dialog opens with the
        // page's text and the next data row expects "User 06" there.
        m_page->setProgramRow(6, true, QStringLiteral("User 06"));
    }

    // The name box takes what the unit's 15-byte field holds and no more:
    // typing stops where the next character would not fit, and what shows
    // is what the unit gets.
    void nameBoxStopsWhenTheFieldIsFull_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // A Chinese character takes two bytes, so seven make 14 and the eighth would need 16.
        QTest::newRow("ten chinese characters") << QStringLiteral("一二三四五六七八九十")
                                                << QStringLiteral("一二三四五六七");
        // Three letters and six characters are 3 + 12 = 15 bytes, the whole field, so the seventh
        // character has no room.
        QTest::newRow("latin and chinese, exactly full") << QStringLiteral("abc一二三四五六七")
                                                         << QStringLiteral("abc一二三四五六");
        QTest::newRow("sixteen letters") << QStringLiteral("ABCDEFGHIJKLMNOP") << QStringLiteral("ABCDEFGHIJKLMNO");
        QTest::newRow("a name that fits") << QStringLiteral("Song 一二") << QStringLiteral("Song 一二");
    }

    void nameBoxStopsWhenTheFieldIsFull()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        m_page->selectProgram(6);
        QString shown;
        answerNextModal([typed, &shown](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            // The box opens with the old name in it, which would take up room in the field, so it
            // is removed first.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            // Letters from the keyboard, Chinese as an input method commits it.
            for (const QChar ch : typed) {
                // The characters go in one by one, so the limit is met at the keystroke that would
                // pass it and not on a finished text.
                if (ch.unicode() < 0x80) {
                    QTest::keyClick(edit, ch.toLatin1());
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(ch);
                    QApplication::sendEvent(edit, &commit);
                }
            }
            // Read before the button closes the dialog, as the edit is not to be relied on
            // afterwards.
            shown = edit->text();
            clickButton(dialog, QStringLiteral("确定"));
        });
        // The text is still empty here. The click inside the helper runs the dialog, which fills
        // it through the captured reference; the helper takes it by reference too, and a copy made
        // at the call would stay empty.
        storeAndCheckName(shown, kept);
    }

    // A pasted name keeps what fits of it, cut on a whole character, and
    // the name around the cursor stays as it was.
    void nameBoxKeepsWhatFitsOfAPaste_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ten chinese characters") << QString() << 0 << QStringLiteral("一二三四五六七八九十")
                                                << QStringLiteral("一二三四五六七");
        QTest::newRow("twenty letters") << QString() << 0 << QStringLiteral("ABCDEFGHIJKLMNOPQRST")
                                        << QStringLiteral("ABCDEFGHIJKLMNO");
        // The name takes 2 + 4 + 2 = 8 bytes and leaves 7. Three of the pasted characters need 6,
        // a fourth would need 8, so three go in at the cursor and what stood on either side stays.
        QTest::newRow("into the middle of a name") << QStringLiteral("AB一二CD") << 2 << QStringLiteral("三四五六七")
                                                   << QStringLiteral("AB三四五一二CD");
        // Twelve letters leave 3 bytes and the first character takes 2. The second is a surrogate
        // pair, two QChars in the string, so a cut that counted QChars could leave half of it
        // behind.
        QTest::newRow("a character beyond the plane, kept whole or not at all")
            << QStringLiteral("ABCDEFGHIJKL") << 12 << QStringLiteral("一\U00020000") << QStringLiteral("ABCDEFGHIJKL一");
        QTest::newRow("a name that fits") << QStringLiteral("Song") << 4 << QStringLiteral(" 一二")
                                          << QStringLiteral("Song 一二");
    }

    void nameBoxKeepsWhatFitsOfAPaste()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        m_page->selectProgram(6);
        // The paste goes through the application's clipboard, so the text has to be there before
        // the key sequence.
        QGuiApplication::clipboard()->setText(pasted);
        QString shown;
        answerNextModal([&](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            edit->setText(before);
            // Set after the text, because setText() moves the cursor to the end.
            edit->setCursorPosition(cursor);
            QTest::keySequence(edit, QKeySequence::Paste);
            shown = edit->text();
            clickButton(dialog, QStringLiteral("确定"));
        });
        storeAndCheckName(shown, kept);
    }

    // Cancelling the name box must end the flow before a store is sent.
    void cancelledStoreSendsNothing()
    {
        m_page->selectProgram(6);
        answerNextModal([](QWidget *dialog) { clickButton(dialog, QStringLiteral("取消")); });
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_save")), Qt::LeftButton);
        QVERIFY(OnlineUnit::framesOf(m_unit.drain(), Store).empty());
    }

    // Program 0 is the one that becomes the live image when read; programs with other numbers are
    // just fetched. The image comes in eight chunks, and the pages are told once, when it is
    // whole.
    void readingProgramZeroReplacesTheLiveImage()
    {
        const auto image = patterned(3, true);
        m_unit.unit().setProgram(0, image);
        QVERIFY(m_page->readProgramFromUnit(0));
        QCOMPARE(liveImage(), image);
        QCOMPARE(m_recorder->of(RefreshCode::ProgramImageLoaded).size(), std::size_t(1));
        QCOMPARE(OnlineUnit::framesOf(m_unit.drain(), ReadChunk).size(), std::size_t(8));
    }

    void invalidImageKeepsTheLiveImage()
    {
        const auto before = liveImage();
        m_unit.unit().setProgram(0, patterned(9, false));
        // True although the image is refused: the result says that every chunk arrived, not that
        // the marks are right. The refusal is told by the ProgramImageInvalid refresh, which
        // carries the two bytes found in place of the marks.
        QVERIFY(m_page->readProgramFromUnit(0));
        QCOMPARE(liveImage(), before);
        QVERIFY(m_recorder->of(RefreshCode::ProgramImageLoaded).empty());
        const auto invalid = m_recorder->of(RefreshCode::ProgramImageInvalid);
        QCOMPARE(invalid.size(), std::size_t(1));
        QCOMPARE(invalid[0].arg1, 0x12);
        QCOMPARE(invalid[0].arg2, 0x34);
    }

    // Chunk numbers count eight to a program, so 5 is chunk 5 of program 0. The image waiting in
    // the unit is a valid one, so the live image may stay as it was for one reason alone, the
    // missing chunk. Neither refresh is sent, as there is no whole image to judge.
    void incompleteReadKeepsTheLiveImage()
    {
        const auto before = liveImage();
        m_unit.unit().setProgram(0, patterned(21, true));
        // A chunk that never arrives, however often it is asked for.
        m_unit.unit().setUnreadableChunks({5});
        QVERIFY(!m_page->readProgramFromUnit(0));
        m_unit.unit().setUnreadableChunks({});
        QCOMPARE(liveImage(), before);
        QVERIFY(m_recorder->of(RefreshCode::ProgramImageLoaded).empty());
        QVERIFY(m_recorder->of(RefreshCode::ProgramImageInvalid).empty());
    }

    void readingAStoredProgramLeavesTheLiveImage()
    {
        const auto before = liveImage();
        QVERIFY(m_page->readProgramFromUnit(12));
        // programData() gives a plain pointer to the page's copy of the program, so the 512 bytes
        // are turned into a vector to be compared with the unit's.
        QCOMPARE(std::vector<std::uint8_t>(m_page->programData(12), m_page->programData(12) + 512),
                 m_unit.unit().program(12));
        QCOMPARE(liveImage(), before);
        QVERIFY(m_recorder->of(RefreshCode::ProgramImageLoaded).empty());
    }

    // A recall reads the program's eight chunks, makes them the live image and sends one Recall,
    // so the page and the unit end up with the same program. The busy level must be back at 0, or
    // the device would still count as occupied.
    void recallLoadsTheProgramThenSwitches()
    {
        m_page->selectProgram(3);
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_reload")), Qt::LeftButton);
        const auto frames = m_unit.drain();
        QCOMPARE(OnlineUnit::framesOf(frames, ReadChunk).size(), std::size_t(8));
        const auto recalls = OnlineUnit::framesOf(frames, Recall);
        QCOMPARE(recalls.size(), std::size_t(1));
        QCOMPARE(recalls[0].data[0], 3);
        QCOMPARE(liveImage(), m_unit.unit().program(3));
        QCOMPARE(m_recorder->of(RefreshCode::ProgramImageLoaded).size(), std::size_t(1));
        QCOMPARE(m_unit.device()->busyLevel(), 0);
    }

    // Closing the window while the unit switches ends the recall's wait at
    // its next step.
    void closingStopsTheRecallsWait()
    {
        m_page->selectProgram(3);
        QProgressDialog *progress = m_page->progressDialog();
        int stoppedAt = -1;
        int highest = -1;
        QTimer watch;
        // Short, so that few of the dialog's steps pass unseen. The timer fires inside the click
        // below, whose flow keeps the event loop running.
        watch.setInterval(2);
        connect(&watch, &QTimer::timeout, this, [&] {
            const int value = progress->value();
            // A progress dialog that has not started or has been reset reports -1, and 100 is the
            // end; neither is a step of the wait.
            if (value >= 100 || value < 0)
                return;
            highest = std::max(highest, value);
            // The stop is asked for once, at the first value from 55 up that the timer sees, while
            // the highest value goes on being recorded after it.
            if (stoppedAt < 0 && value >= 55) {
                stoppedAt = value;
                CLongFlowGuard::requestStop(m_unit.device());
            }
        });
        watch.start();
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_reload")), Qt::LeftButton);
        watch.stop();
        QVERIFY(stoppedAt >= 55);
        // One more step may already be under way when the stop comes: stopped at 55, the dialog
        // may still show 56 but not 57.
        QVERIFY2(highest <= stoppedAt + 1, qPrintable(QStringLiteral("%1 after %2").arg(highest).arg(stoppedAt)));
    }

    // 4 * 8 + 2 = 34 is chunk 2 of program 4, so the recall's read fails. The recall must then
    // forget that it meant to load this program; a leftover note of it would turn the plain read
    // further down into a load.
    void failedRecallReadDoesNotLoadALaterRead()
    {
        const auto before = liveImage();
        m_page->selectProgram(4);
        m_unit.unit().setUnreadableChunks({4 * 8 + 2});
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_reload")), Qt::LeftButton);
        QCOMPARE(liveImage(), before);
        // A later read of the same program is only a read.
        m_unit.unit().setUnreadableChunks({});
        QVERIFY(m_page->readProgramFromUnit(4));
        QCOMPARE(liveImage(), before);
        QVERIFY(m_recorder->of(RefreshCode::ProgramImageLoaded).empty());
    }

    void writeProgram()
    {
        // Byte for byte what the unit must hold afterwards, marks and byte 0 included, as a write
        // does not alter the image.
        const auto image = patterned(40, true);
        QVERIFY(m_page->writeProgramToUnit(reinterpret_cast<const char *>(image.data()), 7));
        QCOMPARE(m_unit.unit().program(7), image);
        QCOMPARE(OnlineUnit::framesOf(m_unit.drain(), WriteChunk).size(), std::size_t(8));
    }

    // A chunk whose confirmation is lost or late is written again, each
    // time listening longer; one the unit never confirms stops the write
    // once its tries are spent.
    void unconfirmedChunkIsWrittenAgain_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("times");      // requests the fault hits; -1: all
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("writes");     // chunk requests the unit hears; -1: not counted
        // Eight chunks and one repeat make nine requests.
        QTest::newRow("one confirmation lost") << int(Fault::NoReply) << 1 << true << 9;
        // The first chunk is tried until its tries are spent and the other seven are not sent, so
        // the count is the tries alone.
        QTest::newRow("never confirmed") << int(Fault::NoReply) << -1 << false << ConfirmedWrite::Tries;
        // How often a late answer leads to a repeat depends on timing, so the requests are not
        // counted; the program must still end up whole.
        QTest::newRow("every confirmation late") << int(Fault::LateReply) << -1 << true << -1;
    }
    void unconfirmedChunkIsWrittenAgain()
    {
        QFETCH(int, fault);
        QFETCH(int, times);
        QFETCH(bool, written);
        QFETCH(int, writes);
        const auto image = patterned(50, true);
        // Beyond the first wait of a chunk's write, within the second's.
        m_unit.unit().setReplyDelayMs(400);
        m_unit.unit().setFault(Fault(fault), WriteChunk, times);
        const StatusAsker asking(m_unit.device());
        // Kept and compared later, so the fault and the delay are undone even when the comparison
        // fails.
        const bool wrote = m_page->writeProgramToUnit(reinterpret_cast<const char *>(image.data()), 8);
        m_unit.unit().clearFaults();
        m_unit.unit().setReplyDelayMs(1000); // the emulator's own, which later rows expect
        QCOMPARE(wrote, written);
        const auto frames = OnlineUnit::framesOf(m_unit.drain(), WriteChunk);
        if (writes >= 0)
            QCOMPARE(frames.size(), std::size_t(writes));
        // A write that was given up may have left part of the image in the unit, so there is no
        // whole program to compare then.
        if (written)
            QCOMPARE(m_unit.unit().program(8), image);
        // Missing confirmations of a write must not make the device count as disconnected.
        QVERIFY(m_unit.device()->isOnline());
    }

    // A store or a recall the unit never confirms is named; a recall it did
    // not confirm leaves every page showing what plays.
    void unconfirmedStoreAndRecallAreNamed_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("warning");
        QTest::newRow("store") << Store << "btn_save" << QStringLiteral("存储|程式 5 未能存储到机器.");
        QTest::newRow("recall") << Recall << "btn_reload" << QStringLiteral("调用|程式 5 未能在机器上调用.");
    }
    void unconfirmedStoreAndRecallAreNamed()
    {
        QFETCH(int, command);
        QFETCH(QString, button);
        QFETCH(QString, warning);
        QStringList warnings;
        const WarningObserver observer(
            [&warnings](QMessageBox *box) {
                warnings.append(box->windowTitle() + QLatin1Char('|') + box->text());
                // Closed from the event loop, after the title and text have been noted. With the
                // box as the context, the timer is dropped should the box go first.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_page.get());
        const auto before = liveImage();
        // Kept from before the click: the store types "Kept" into the name box, and an ignored
        // command must leave the unit's name as it was.
        const std::vector<std::uint8_t> name = m_unit.unit().programName(5);
        m_page->selectProgram(5);
        // A store opens the name box and a recall does not, so for a recall an answer would be
        // left waiting for some later dialog.
        if (command == Store)
            answerNextModal([](QWidget *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Kept"));
                clickButton(dialog, QStringLiteral("确定"));
            });
        m_unit.unit().setIgnoredCommands({std::uint8_t(command)});
        const StatusAsker asking(m_unit.device());
        QTest::mouseClick(m_page->findChild<QPushButton *>(button), Qt::LeftButton);
        // Undone ahead of the comparisons, since a failed one would leave the unit ignoring the
        // command for the tests that follow.
        m_unit.unit().setIgnoredCommands({});
        QCOMPARE(warnings, QStringList{warning});
        QCOMPARE(m_unit.unit().programName(5), name);
        // A recall reads the program before it switches the unit. With the switch unconfirmed, the
        // image just read must not replace the live one, because the unit still plays the old
        // program.
        QCOMPARE(liveImage(), before);
        QVERIFY(m_recorder->of(RefreshCode::ProgramImageLoaded).empty());
        QVERIFY(m_unit.device()->isOnline());
    }

    void secondStartDuringATransferIsIgnored()
    {
        // While a read waits for its chunks, a second read and a recall click
        // arrive through the event loop.
        bool nestedResult = true;
        // The nested result starts as true so that a refused read is what turns it false, and this
        // flag shows that the timer fired at all; without it the test could pass with nothing
        // tried.
        bool nestedRan = false;
        QPushButton *recall = m_page->findChild<QPushButton *>(QStringLiteral("btn_reload"));
        m_page->selectProgram(2);
        // Late, yet inside the chunk's own wait: the read stays whole.
        m_unit.unit().setReplyDelayMs(150);
        m_unit.unit().setFault(Fault::LateReply, ReadChunk, 1);
        // Fires at 50 ms, while the outer read is still waiting for the answer delayed by 150 ms.
        QTimer::singleShot(50, this, [&] {
            nestedRan = true;
            QVERIFY(m_page->transferRunning());
            nestedResult = m_page->readProgramFromUnit(5);
            recall->click();
        });
        QVERIFY(m_page->readProgramFromUnit(0));
        QVERIFY(nestedRan);
        QVERIFY(!nestedResult);
        const auto frames = m_unit.drain();
        const auto reads = OnlineUnit::framesOf(frames, ReadChunk);
        // The eight chunks of the outer read and no more, with 0 as the program in each: the
        // nested read of program 5 sent nothing, and neither did the recall.
        QCOMPARE(reads.size(), std::size_t(8));
        for (const auto &f : reads)
            QCOMPARE(f.data[0], 0);
        QVERIFY(OnlineUnit::framesOf(frames, Recall).empty());
    }

    // Declined first and confirmed second, on the same row, so the missing request in the first
    // half is due to the answer alone. Program 9 stays deleted in the unit for the tests after
    // this one.
    void deleteOneAsksFirst()
    {
        m_page->selectProgram(9);
        QPushButton *del = m_page->findChild<QPushButton *>(QStringLiteral("btn_deleta_a"));
        answerNextModal([](QWidget *box) { clickButton(box, QStringLiteral("否")); });
        QTest::mouseClick(del, Qt::LeftButton);
        QVERIFY(OnlineUnit::framesOf(m_unit.drain(), Delete).empty());

        answerNextModal([](QWidget *box) {
            QCOMPARE(static_cast<QMessageBox *>(box)->text(), QStringLiteral("你想删除程式?"));
            clickButton(box, QStringLiteral("是"));
        });
        QTest::mouseClick(del, Qt::LeftButton);
        const auto deletes = OnlineUnit::framesOf(m_unit.drain(), Delete);
        QCOMPARE(deletes.size(), std::size_t(1));
        QCOMPARE(deletes[0].data[0], 9);
        // The entry read afterwards clears the row, and the tick hides the
        // buttons that need a used program.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->userTable()->item(8, 2)->text(), QString(), OnlineUnit::WaitMs);
        QVERIFY(m_page->userTable()->item(8, 1)->icon().isNull());
        // The tick is sent by hand, so the test need not wait for the device's own.
        m_unit.device()->broadcastTimeOut();
        QVERIFY(del->isHidden());
        QVERIFY(m_page->findChild<QPushButton *>(QStringLiteral("btn_reload"))->isHidden());
        // Storing does not need a used program, so this button stays while the other two go.
        QVERIFY(!m_page->findChild<QPushButton *>(QStringLiteral("btn_save"))->isHidden());
    }

    // The buttons follow the tab at once, however it was changed: no tick
    // needs to come first.
    void buttonsFollowTheTabAtOnce()
    {
        auto *tabs = m_page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QPushButton *deleteAll = m_page->findChild<QPushButton *>(QStringLiteral("btn_delete_all"));
        // One tick puts the buttons into a settled state on the first tab. None is sent after the
        // tab changes, so what the checks then see is the work of the tab change.
        m_unit.device()->broadcastTimeOut();
        tabs->setCurrentIndex(1);
        QVERIFY(deleteAll->isHidden());
        // The preset tab has no delete-all button, but presets can be recalled.
        QVERIFY(!m_page->findChild<QPushButton *>(QStringLiteral("btn_reload"))->isHidden());
        tabs->setCurrentIndex(0);
        QVERIFY(!deleteAll->isHidden());
    }

    // The question stands before the deletions and not before the reading: a no keeps Delete from
    // being sent, and all thirty user entries are asked for all the same.
    void deleteAllDeclinedStillRereadsTheDirectory()
    {
        m_page->selectProgram(1);
        answerNextModal([](QWidget *box) { clickButton(box, QStringLiteral("否")); });
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_delete_all")), Qt::LeftButton);
        const auto frames = m_unit.drain();
        QVERIFY(OnlineUnit::framesOf(frames, Delete).empty());
        QCOMPARE(OnlineUnit::framesOf(frames, ReadEntry).size(), std::size_t(30));
    }

    void programLockCoversAndDisablesTheButtons()
    {
        m_unit.setLocks(0x10, 0);
        // The refresh makes the device's side take up the new locks. The answer comes through the
        // event loop, which is why the cover is waited for.
        m_unit.device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->findChild<QWidget *>(QStringLiteral("THR_prog"))->isHidden(),
                                 OnlineUnit::WaitMs);
        // The cover is up by now, but it is the tick that disables the buttons.
        m_unit.device()->broadcastTimeOut();
        QPushButton *refresh = m_page->findChild<QPushButton *>(QStringLiteral("btn_ref"));
        QVERIFY(!refresh->isEnabled());
        QVERIFY(!m_page->findChild<QPushButton *>(QStringLiteral("btn_allopenfile"))->isEnabled());
        // A cover keeps the mouse away but not a key sent to the button, so the button has to be
        // disabled as well; the space key would otherwise start a refresh.
        QTest::keyClick(refresh, Qt::Key_Space);
        QVERIFY(OnlineUnit::framesOf(m_unit.drain(), ReadEntry).empty());

        // The lock belongs to the shared unit, so it is taken off again, and the page must come
        // back without being made anew.
        m_unit.setLocks(0, 0);
        m_unit.device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->findChild<QWidget *>(QStringLiteral("THR_prog"))->isHidden(),
                                 OnlineUnit::WaitMs);
        QVERIFY(refresh->isEnabled());
    }

private:
    // Stores program 6 through the name box the dialog was answered with:
    // the box showed `kept` and the unit got it; then program 6 is as before.
    void storeAndCheckName(const QString &shown, const QString &kept)
    {
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_save")), Qt::LeftButton);
        QCOMPARE(shown, kept);
        // A store whose answer came too late goes again, the same.
        const auto stores = OnlineUnit::framesOf(m_unit.drain(), Store);
        // Stops here when nothing was stored, since the lines below use the first frame.
        QVERIFY(!stores.empty());
        for (const unitemu::LoggedFrame &store : stores)
            QCOMPARE(store.data, stores[0].data);
        // The name starts after the program number. Decoding drops the padding, so what the unit
        // got can be compared with what the box showed.
        QCOMPARE(ProgramName::decode(stores[0].data.data() + 1, ProgramName::ByteLength), kept);
        m_unit.unit().setProgramName(6, {'U', 's', 'e', 'r', ' ', '0', '6', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        m_page->setProgramRow(6, true, QStringLiteral("User 06"));
    }
    // Returns a copy. The tests keep one from before an action and compare it with a later one,
    // which a reference to the device's own image could not serve.
    std::vector<std::uint8_t> liveImage()
    {
        const ProgramImage &live = m_unit.device()->liveImage();
        return {live.data(), live.data() + 512};
    }

    // Members are destroyed in reverse order, so the recorder and the page would go before the
    // unit even if cleanupTestCase() had not released them.
    OnlineUnit m_unit;
    std::unique_ptr<FormProg> m_page;
    std::unique_ptr<RefreshRecorder> m_recorder;
};

QTEST_MAIN(TestProgramPage)
#include "tst_progpage.moc"
