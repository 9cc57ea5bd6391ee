/*
 * Tests the device setup page by acting as a user on its widgets and checking where each value
 * ends up: the page's block, the listener, the device model, the frames sent and the block the
 * unit holds. Edits made by key change the block at once, but frames go out on later ticks, so
 * most page tests edit, tick and then compare frames. Each test gets a new page whose first tick
 * has already been used up, while the unit runs on for the whole session and keeps its state.
 * Message boxes are recorded as "title|text" and accepted, so tests of failing files compare the
 * text and never hang.
 */
#include "ReplyMark.h"
#include "DeviceSetupBlock.h"
#include "FileAnswerer.h"
#include "FormDeviceSetup.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "RefreshCode.h"
#include "StatusAsker.h"
#include "WarningObserver.h"
#include "RecordingListener.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QDataStream>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Command bytes by which the tests pick frames out of the traffic. A 0xD1 frame carries one setup
// byte and its index; a 0xD2 frame carries 33 bytes of the block at once.
constexpr int SetupByte = 0xD1;
constexpr int SetupBlockCmd = 0xD2;
constexpr int RecallCmd = 0xF3;
constexpr int StoreCmd = 0xF2;

using Call = RecordingListener::Call;

// An unreadable file and an empty one both give an empty array, so callers compare the size or
// content to notice a failed save.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check returns from this helper only; the failure is recorded, but the calling test
// carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The model's setup bytes as the pages read them.
int modelSetupByte(IDEVICE *device, int index)
{
    // The record holds PageCount bytes and the index is not checked, so callers must stay below
    // that. The tests ask for the PEQ maxima, indexes 28 and 29.
    unsigned char record[SetupIndex::PageCount] = {};
    device->setupRecord(record);
    return record[index];
}

// Copies all 64 bytes, so the result stays as a snapshot when the block changes later. Tests rely
// on this to compare before and after.
QByteArray blockBytes(const DeviceSetupBlock &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), DeviceSetupBlock::Size);
}
}

// Qt Test calls init() and cleanup() around each test function and each row of its data table, so
// rows do not share a page, recorded calls or warnings.
class TestDeviceSetup : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. German writes a decimal comma, so expected texts such as
    // "-10.0dB" would fail if a page followed the locale. A failed check here keeps the tests from
    // running.
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        // The pages show numbers with a point whatever the locale.
        QLocale::setDefault(QLocale(QLocale::German));
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
    }

    void cleanupTestCase()
    {
        m_unit.stop();
    }

    // Builds the common starting point. Locks and status byte 60 belong to the shared device, so
    // they are put back before the page is made, or a lock set by one test would reach the next.
    // The unit's setup block is not put back.
    void init()
    {
        m_unit.setLocks(0, 0);
        device()->setStatusByte(60, 0);
        m_page = m_unit.host().make<FormDeviceSetup>();
        // Stands in for reading a program: it records the number asked for and reports success.
        m_page->setProgramReader([this](int program) {
            m_programReads.append(program);
            return true;
        });
        keepWarnings(m_page.get());
        m_page->show();
        m_page->activateWindow();
        // Key tests need keyboard focus, which a widget gets only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        device()->addDispWidget(&m_heard);
        // The first tick announces the maxima whose defaults differ from the
        // starting marks; tests look at what comes after it.
        m_unit.tickUntilQuiet(1);
        // What the first tick caused is dropped here, so a test that expects no calls or no
        // warnings can simply check for empty lists.
        m_heard.clear();
        m_warnings.clear();
        m_programReads.clear();
    }

    // The listener is a member that outlives the page, so it has to be taken off the device here,
    // or init() would add it once more for the next test.
    void cleanup()
    {
        device()->removeDispWidget(&m_heard);
        m_page.reset();
    }

    // --- the block on its own ---

    void loadRangesBringBytesIntoRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("kept");
        // The block limits by index: 200 at index 0 is cut to 61, while 200 at index 22 stays as
        // it is. Rows whose loaded and kept values are equal guard the bytes that must pass
        // unchanged.
        QTest::newRow("music max 200") << 0 << 200 << 61;
        QTest::newRow("mic max 64") << 1 << 64 << 63;
        QTest::newRow("surround max not limited") << 4 << 90 << 90;
        QTest::newRow("input line 7") << 6 << 7 << 2;
        QTest::newRow("detect time 61") << 10 << 61 << 60;
        QTest::newRow("power-on effect 9") << 17 << 9 << 4;
        QTest::newRow("sub follows music 5") << 27 << 5 << 1;
        QTest::newRow("AGC not loaded") << 22 << 200 << 200;
        QTest::newRow("file-only byte") << 40 << 255 << 255;
    }

    void loadRangesBringBytesIntoRange()
    {
        QFETCH(int, index);
        QFETCH(int, loaded);
        QFETCH(int, kept);
        DeviceSetupBlock block = DeviceSetupBlock::pageDefaults();
        QVERIFY(block.set(index, loaded));
        block.bringIntoRange();
        QCOMPARE(block.at(index), kept);
    }

    // These two volumes have a limit that moves with another byte. With SubMax at 40, a sing
    // volume of 61 drops to 40 and a dance volume of 30 stays. Indexes outside 0 to 63 are refused
    // by set(), and at(64) gives 0.
    void singAndDanceStayWithinTheSubMaximum()
    {
        DeviceSetupBlock block = DeviceSetupBlock::pageDefaults();
        block.set(SetupIndex::SubMax, 40);
        block.set(SetupIndex::SingVolume, 61);
        block.set(SetupIndex::DanceVolume, 30);
        block.bringIntoRange();
        QCOMPARE(block.at(SetupIndex::SingVolume), 40);
        QCOMPARE(block.at(SetupIndex::DanceVolume), 30);
        QVERIFY(!block.set(64, 1));
        QVERIFY(!block.set(-1, 1));
        QCOMPARE(block.at(64), 0);
    }

    // --- the page ---

    void firstTickAnnouncesDifferingMaximaOnce()
    {
        // The page from init() has already made its first announcements, so a second page is
        // needed to see them.
        std::unique_ptr<FormDeviceSetup> second = m_unit.host().make<FormDeviceSetup>();
        m_heard.clear();
        m_unit.tickUntilQuiet(2);
        // The third number names the value: 9 is the music PEQ maximum (60, or 12.0 dB), 8 the
        // microphone PEQ maximum (30, or 9.0 dB) and 3 the centre maximum. Both PEQ values are
        // followed by a 236 call. Two ticks run, so a repeated announcement would make the list
        // longer.
        const QVector<Call> expected{{226, 60, 9}, {236, 0, 0}, {226, 30, 8}, {236, 0, 0}, {226, 61, 3}};
        QCOMPARE(m_heard.calls(), expected);
        QCOMPARE(modelSetupByte(device(), SetupIndex::MicPeqGainMax), 30);
        QCOMPARE(modelSetupByte(device(), SetupIndex::MusicPeqGainMax), 60);
        // Announcing is local: listeners hear the starting maxima, but no setup byte goes to the
        // unit.
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(), SetupByte).empty());
    }

    void oneStepIsAnnouncedAndSentOnce_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("which"); // -1: nothing announced
        // Each row is one key press from the default, so the byte is the default moved by one: the
        // music maximum goes from 61 to 60, and the microphone PEQ gain from 30 (9.0 dB) to 31
        // (9.1 dB).
        QTest::newRow("music max down") << "spinbox_music_max" << int(Qt::Key_Down) << 0 << 60 << 1;
        QTest::newRow("mic max down") << "spinbox_mike_max" << int(Qt::Key_Down) << 1 << 62 << 0;
        QTest::newRow("effect max down") << "spinbox_effect_max" << int(Qt::Key_Down) << 2 << 60 << 4;
        QTest::newRow("centre max down") << "spinbox_cent_max" << int(Qt::Key_Down) << 3 << 60 << 3;
        QTest::newRow("sub max down") << "spinbox_sub_max" << int(Qt::Key_Down) << 5 << 60 << 2;
        QTest::newRow("mic PEQ 9.0 up to 9.1") << "spinbox_mike_peq_gain" << int(Qt::Key_Up) << 28 << 31 << 8;
        QTest::newRow("music PEQ 12.0 down to 11.9") << "spinbox_music_peq_gain" << int(Qt::Key_Down) << 29 << 59
                                                     << 9;
        QTest::newRow("music threshold") << "spinbox_music_check_threshold" << int(Qt::Key_Down) << 9 << 59 << -1;
        QTest::newRow("input line") << "comboBox_music_line_input_select" << int(Qt::Key_Down) << 6 << 1 << -1;
    }

    // Follows one key press through every stage: the page's block changes before any tick, then
    // one frame goes out within three ticks, the unit stores the byte, and listeners hear it at
    // most once.
    void oneStepIsAnnouncedAndSentOnce()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, index);
        QFETCH(int, byte);
        QFETCH(int, which);
        QWidget *w = child<QWidget>(control);
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QTest::keyClick(w, Qt::Key(key));
        QCOMPARE(m_page->setupBlock().at(index), byte);
        const auto frames = m_unit.tickUntilQuiet(3);
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, index), QList<int>{byte});
        QCOMPARE(OnlineUnit::framesOf(frames, SetupByte).size(), std::size_t(1));
        QCOMPARE(m_unit.unit().setupBlock().at(std::size_t(index)), std::uint8_t(byte));
        int announced = 0;
        // Counting the calls as well as looking for the expected one catches a value announced
        // twice or under a second number.
        for (const Call &c : m_heard.calls())
            announced += c.cmd == RefreshCode::SetupValueChanged;
        QCOMPARE(announced, which < 0 ? 0 : 1);
        if (which >= 0)
            QVERIFY(m_heard.calls().contains(Call{226, byte, which}));
        // The sub maximum also caps the sing and dance boxes. Byte 61 stands for 10.0 dB in
        // half-decibel steps, so 60 lowers both caps to 9.5 dB.
        if (index == SetupIndex::SubMax) {
            QCOMPARE(child<QDoubleSpinBox>("spinbox_sub_sing")->maximum(), 9.5);
            QCOMPARE(child<QDoubleSpinBox>("spinbox_sub_dance")->maximum(), 9.5);
        }
        // The two PEQ maxima are the last indexes in the table. They also reach the device model
        // and raise a 236 call, which the other rows are not checked for.
        if (index >= SetupIndex::MicPeqGainMax) {
            QVERIFY(m_heard.calls().contains(Call{236, 0, 0}));
            QCOMPARE(modelSetupByte(device(), index), byte);
        }
    }

    // Types every tenth from 6.0 to 12.0 and expects bytes 0 to 60. In binary floating point 6.1 -
    // 6.0 is slightly under 0.1, so a conversion that cut off instead of rounding would give 0 for
    // 6.1, not 1.
    void peqGainStepsMapBackExactly()
    {
        auto *box = child<QDoubleSpinBox>("spinbox_mike_peq_gain");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        for (int b = 0; b <= 60; ++b) {
            QVERIFY(pagetest::typeInto(box, QString::number(6.0 + b / 10.0, 'f', 1)));
            QCOMPARE(m_page->setupBlock().at(SetupIndex::MicPeqGainMax), b);
        }
    }

    // Three presses before any tick take the byte from 63 to 60. Two frames go out and both carry
    // 60, so a frame takes the value current when it is sent and the steps 62 and 61 are never
    // seen by the unit.
    void burstOfEditsIsSentTwiceWithTheLatestByte()
    {
        auto *box = child<QDoubleSpinBox>("spinbox_mike_max");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        const auto frames = m_unit.tickUntilQuiet(3);
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, SetupIndex::MicMax), (QList<int>{60, 60}));
    }

    // setValue() and setCurrentIndex() change the widgets without a user edit. The block must stay
    // at 61 and nothing may be sent; otherwise filling the widgets from a block would echo every
    // value back to the unit.
    void valuesThePageSetsItselfAreNotSent()
    {
        child<QDoubleSpinBox>("spinbox_music_max")->setValue(-10.0);
        child<QComboBox>("comboBox_init_effect")->setCurrentIndex(3);
        QCOMPARE(m_page->setupBlock().at(SetupIndex::MusicMax), 61);
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(), SetupByte).empty());
    }

    // Typed a key at a time with ticks between: only the complete value goes
    // out, once, and the box shows the byte sent; Return again sends nothing.
    void typedValueCountsOnlyOnceComplete_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("shown");
        QTest::newRow("threshold -10") << "spinbox_music_check_threshold" << "-10" << 9 << 40 << "-10.0dB";
        // Half-decibel steps: the music maximum has 61 at 0 dB, so -10 dB is 61 - 20 = 41. The sub
        // maximum has 61 at 10 dB, so 7.5 dB is 61 - 5 = 56. The PEQ gain counts tenths from 6.0
        // dB, so 10.5 dB is 45.
        QTest::newRow("music max -10") << "spinbox_music_max" << "-10" << 0 << 41 << "-10.0dB";
        QTest::newRow("sub max 7.5") << "spinbox_sub_max" << "7.5" << 5 << 56 << "7.5dB";
        QTest::newRow("music PEQ 10.5") << "spinbox_music_peq_gain" << "10.5" << 29 << 45 << "10.5dB";
    }

    void typedValueCountsOnlyOnceComplete()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(int, index);
        QFETCH(int, byte);
        QFETCH(QString, shown);
        auto *box = child<QAbstractSpinBox>(control);
        const int before = m_page->setupBlock().at(index);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        // Ticking after every key gives the page a chance to send too early. On the way to "-10"
        // the box holds "-1", a number in itself, which must not go out.
        for (QChar key : typed) {
            QTest::keyClicks(box, QString(key));
            QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(), SetupByte).empty());
        }
        QCOMPARE(m_page->setupBlock().at(index), before);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(m_page->setupBlock().at(index), byte);
        QCOMPARE(box->text(), shown);
        const auto frames = m_unit.tickUntilQuiet();
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, index), QList<int>{byte});
        QCOMPARE(OnlineUnit::framesOf(frames, SetupByte).size(), std::size_t(1));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(), SetupByte).empty());
    }

    // The low threshold must stay at least 1 below the large one. Setting the large one to -10
    // lowers the other box's maximum to -11, so typing 0 there ends at -11.
    void agcThresholdsKeepTheirOrder()
    {
        auto *big = child<QSpinBox>("spinbox_AGC_bigsig_thre");
        auto *low = child<QSpinBox>("spinbox_AGC_lowsig_thre");
        big->setFocus();
        QTRY_VERIFY(big->hasFocus());
        QVERIFY(pagetest::typeInto(big, QStringLiteral("-10")));
        QCOMPARE(low->maximum(), -11);
        QCOMPARE(m_page->setupBlock().at(SetupIndex::AgcLargeThreshold), 51);
        QVERIFY(pagetest::typeInto(low, QStringLiteral("0")));
        QCOMPARE(low->value(), -11);
    }

    void unitSetupReadReloadsAndKeepsFileBytes()
    {
        // Index 40 lies outside the 33 bytes the unit holds, so only the page and the setup file
        // know it. The marker shows whether a read from the unit wipes such bytes.
        m_page->setupBlock().set(40, 0x77);
        std::vector<std::uint8_t> unitBlock(33, 0);
        unitBlock[0] = 20;   // music max -20.5 dB
        unitBlock[1] = 63;   // mic max +6.0 dB
        unitBlock[5] = 30;
        unitBlock[13] = 50;  // above the sub maximum: shown within it
        unitBlock[17] = 3;
        unitBlock[29] = 45;
        unitBlock[30] = 9;   // beyond what the page reads back
        m_unit.unit().setSetupBlock(unitBlock);
        // The mark has to be reset before the request; an Arrived left from an earlier read would
        // end the wait below before this reply is in.
        device()->replyMark().set(ReplyMark::Waiting);
        QCOMPARE(device()->readSetupBlock(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->replyMark().value()), int(ReplyMark::Arrived), OnlineUnit::WaitMs);
        const DeviceSetupBlock &b = m_page->setupBlock();
        QCOMPARE(b.at(0), 20);
        // The unit's 50 exceeds its own sub maximum of 30, so the page holds 30.
        QCOMPARE(b.at(13), 30);
        QCOMPARE(b.at(30), 0);
        QCOMPARE(b.at(40), 0x77);
        QCOMPARE(child<QDoubleSpinBox>("spinbox_music_max")->value(), -20.5);
        QCOMPARE(child<QDoubleSpinBox>("spinbox_mike_max")->text(), QStringLiteral("6.0dB"));
        QCOMPARE(child<QComboBox>("comboBox_init_effect")->currentIndex(), 3);
        QCOMPARE(child<QDoubleSpinBox>("spinbox_music_peq_gain")->text(), QStringLiteral("10.5dB"));
        // Reloaded maxima are announced to listeners like edits (20 as number 1 for music, 30 as
        // number 2 for sub) but not sent, since the unit already has them.
        const auto frames = m_unit.tickUntilQuiet(2);
        QVERIFY(OnlineUnit::framesOf(frames, SetupByte).empty());
        QVERIFY(m_heard.calls().contains(Call{226, 20, 1}));
        QVERIFY(m_heard.calls().contains(Call{226, 30, 2}));
    }

    // Writing to the block does not touch the widgets; applySetupToWidgets() carries the values
    // over. Byte 0 then appears as the mute text instead of a decibel figure.
    void muteTextAtTheMinimum()
    {
        m_page->setupBlock().set(SetupIndex::MusicMax, 0);
        m_page->setupBlock().set(SetupIndex::SurroundMax, 60);
        m_page->applySetupToWidgets();
        QCOMPARE(child<QDoubleSpinBox>("spinbox_music_max")->text(), QStringLiteral("静音"));
    }

    void subPageValuesAreStoredNotShownOrSent()
    {
        const double shown = child<QDoubleSpinBox>("spinbox_sub_sing")->value();
        // Number 48 sets the sing volume and 50 the operation mode. Only the low eight bits are
        // kept, so 0x128 is stored as 0x28. The box keeps its old value and no frame follows.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 0x128, 48);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 1, 50);
        QCOMPARE(m_page->setupBlock().at(SetupIndex::SingVolume), 0x28);
        QCOMPARE(m_page->setupBlock().at(SetupIndex::OperationMode), 1);
        QCOMPARE(child<QDoubleSpinBox>("spinbox_sub_sing")->value(), shown);
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(), SetupByte).empty());
    }

    // --- the setup file ---

    void saveAndLoadGiveBackAllBytes()
    {
        DeviceSetupBlock &b = m_page->setupBlock();
        // Gives the bytes from 30 to the end a varied pattern, so a lost or shifted byte shows up.
        // Index 40, for example, holds 280 & 0xFF = 24.
        for (int i = 30; i < DeviceSetupBlock::Size; ++i)
            b.set(i, (i * 7) & 0xFF);
        m_unit.drain();
        const QString path = m_dir.filePath(QStringLiteral("all.yvf"));
        QVERIFY(m_page->saveSetupFile(path));
        const QByteArray saved = fileBytes(path);
        QCOMPARE(saved.size(), 64);
        QCOMPARE(saved, blockBytes(b));
        QCOMPARE(int(saved[40]), (40 * 7) & 0xFF);

        // A separate page with its own block proves that the values come from the file and not
        // from what the first page still holds.
        const auto other = m_unit.host().make<FormDeviceSetup>();
        keepWarnings(other.get());
        QVERIFY(other->loadSetupFile(path));
        QCOMPARE(blockBytes(other->setupBlock()), saved);
        QVERIFY(m_warnings.isEmpty());
    }

    void loadBringsIntoRangeAnnouncesRawAndSendsTheBlock()
    {
        DeviceSetupBlock fileBlock = DeviceSetupBlock::pageDefaults();
        fileBlock.set(SetupIndex::MusicMax, 200);
        fileBlock.set(SetupIndex::SubMax, 40);
        fileBlock.set(SetupIndex::SingVolume, 61);
        fileBlock.set(SetupIndex::OperationMode, 1);
        const QString path = m_dir.filePath(QStringLiteral("range.yvf"));
        writeFile(path, blockBytes(fileBlock));
        // Drops earlier traffic, so the single block frame counted below can only come from this
        // load.
        m_unit.drain();
        QVERIFY(m_page->loadSetupFile(path));
        QCOMPARE(m_page->setupBlock().at(SetupIndex::MusicMax), 61);
        QCOMPARE(m_page->setupBlock().at(SetupIndex::SingVolume), 40);
        QCOMPARE(child<QDoubleSpinBox>("spinbox_music_max")->value(), 0.0);
        const QVector<Call> heard = m_heard.calls();
        QVERIFY(heard.size() >= 3);
        // 61 and 41 are above the sub maximum of 40, so these announcements are not held to that
        // limit, although the block already keeps 40 as the sing volume.
        QCOMPARE(heard.mid(0, 3), (QVector<Call>{{226, 61, 32}, {226, 41, 33}, {226, 1, 34}}));
        const auto blocks = OnlineUnit::framesOf(m_unit.drain(), SetupBlockCmd);
        QCOMPARE(blocks.size(), std::size_t(1));
        // The file has 64 bytes but the unit receives the first 33, already brought into range:
        // index 0 is 61 instead of 200, and the sing volume at index 13 is 40 instead of 61.
        QCOMPARE(blocks[0].data.size(), std::size_t(33));
        QCOMPARE(int(blocks[0].data[0]), 61);
        QCOMPARE(int(blocks[0].data[13]), 40);
        QCOMPARE(m_unit.unit().setupBlock().at(0), std::uint8_t(61));
    }

    // A block the unit does not confirm is named, and the page shows what
    // the unit holds, not the file.
    void unconfirmedLoadShowsTheUnitsBlock()
    {
        // The unit keeps its block from earlier tests, so the value is read, not assumed. The file
        // must differ from it, or the test could not tell the two apart: if 30 is held, the file
        // gets 31.
        const int held = m_unit.unit().setupBlock().at(SetupIndex::SubMax);
        DeviceSetupBlock fileBlock = DeviceSetupBlock::pageDefaults();
        fileBlock.set(SetupIndex::SubMax, held == 30 ? 31 : 30);
        const QString path = m_dir.filePath(QStringLiteral("dropped.yvf"));
        writeFile(path, blockBytes(fileBlock));
        m_unit.drain();
        m_unit.unit().setIgnoredCommands({SetupBlockCmd});
        const StatusAsker asking(device());
        QVERIFY(!m_page->loadSetupFile(path));
        // The unit outlives this test, so the ignored command has to be released again for the
        // tests after it.
        m_unit.unit().setIgnoredCommands({});
        QCOMPARE(m_warnings, QStringList{QStringLiteral("下载|设置未能发送到机器.")});
        QCOMPARE(int(m_unit.unit().setupBlock().at(SetupIndex::SubMax)), held);
        // The unit's value reaches the page some time after loadSetupFile() has returned false, so
        // this waits instead of comparing at once.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->setupBlock().at(SetupIndex::SubMax), held, OnlineUnit::WaitMs);
    }

    void wrongFilesAreRefused_data()
    {
        QTest::addColumn<int>("size"); // -1: the file does not exist
        QTest::addColumn<QString>("warning");
        QTest::newRow("63 bytes") << 63 << "Read File|file size is error";
        QTest::newRow("65 bytes") << 65 << "Read File|file size is error";
        QTest::newRow("empty") << 0 << "Read File|file size is error";
        QTest::newRow("missing") << -1 << "Read File|Cannot read file";
    }

    void wrongFilesAreRefused()
    {
        QFETCH(int, size);
        QFETCH(QString, warning);
        // The size is part of the name, so each row has its own file, and the -1 row asks for one
        // that no other row has written.
        const QString path = m_dir.filePath(QStringLiteral("wrong%1.yvf").arg(size));
        // Bytes of 200 would visibly change the block if a refused file were taken over even in
        // part.
        if (size >= 0)
            writeFile(path, QByteArray(size, char(200)));
        const QByteArray before = blockBytes(m_page->setupBlock());
        m_unit.drain();
        QVERIFY(!m_page->loadSetupFile(path));
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings[0].startsWith(warning), qPrintable(m_warnings[0]));
        // A refusal leaves no trace apart from its one warning: same block, no announcement and no
        // block frame.
        QCOMPARE(blockBytes(m_page->setupBlock()), before);
        QVERIFY(m_heard.calls().isEmpty());
        QVERIFY(OnlineUnit::framesOf(m_unit.drain(), SetupBlockCmd).empty());
    }

    // Opening a file for writing does not create its folder, so the save fails and must say so.
    void saveIntoAMissingFolderWarns()
    {
        const QString dir = m_dir.filePath(QStringLiteral("nowhere"));
        const QString path = dir + QStringLiteral("/x.yvf");
        QVERIFY(!m_page->saveSetupFile(path));
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings[0].startsWith(QStringLiteral("Write File|Cannot write file ")), qPrintable(m_warnings[0]));
        QVERIFY(!QFile::exists(path));
    }

    // The new bytes are set in the unit only and the page is not told. Finding 33 in both the file
    // and the box shows that saving fetches the unit's block before it writes.
    void saveReadsTheUnitFirst()
    {
        std::vector<std::uint8_t> unitBlock = m_unit.unit().setupBlock();
        unitBlock[SetupIndex::RecallSelection] = 1;
        unitBlock[SetupIndex::MusicDetectTime] = 33;
        m_unit.unit().setSetupBlock(unitBlock);
        const QString path = m_dir.filePath(QStringLiteral("read-first.yvf"));
        QVERIFY(m_page->saveSetupFile(path));
        const QByteArray saved = fileBytes(path);
        QCOMPARE(int(saved[SetupIndex::MusicDetectTime]), 33);
        QCOMPARE(child<QSpinBox>("spinbox_music_check_time")->value(), 33);
    }

    // The buttons ask for the setup file; a name typed without a suffix is
    // saved as one.
    void buttonsAskForTheSetupFile()
    {
        const QString typed = m_dir.filePath(QStringLiteral("buttons"));
        QStringList asked;
        QString answer = typed;
        // Answers the file dialog in place of a user and notes the mode and filter asked for. It
        // holds `answer` by reference, so changing that variable below changes the reply to the
        // next dialog.
        const FileAnswerer answerer(
            [&](QWidget *, FileDialogs::Mode mode, const QString &filters) {
                asked << (mode == FileDialogs::Mode::Save ? QStringLiteral("save ") : QStringLiteral("open ")) + filters;
                return FileDialogs::Answer{answer, QString()};
            },
            m_page.get());
        child<QPushButton>("btnsave")->click();
        const QByteArray saved = fileBytes(typed + QStringLiteral(".yvf"));
        QCOMPARE(saved.size(), 64);
        QVERIFY(!QFile::exists(typed));

        // Makes the page differ from the file, so that opening it has something to restore. The
        // mask wraps 63 to 0, so the byte stays within six bits and still changes.
        m_page->setupBlock().set(SetupIndex::MusicDetectTime, (saved[SetupIndex::MusicDetectTime] + 1) & 0x3F);
        answer = typed + QStringLiteral(".yvf");
        child<QPushButton>("btnopen")->click();
        QCOMPARE(blockBytes(m_page->setupBlock()), saved);
        QCOMPARE(asked, (QStringList{QStringLiteral("save device Files (*.yvf)"),
                                     QStringLiteral("open device Files (*.yvf)")}));
        QVERIFY(m_warnings.isEmpty());
    }

    // --- locks, status and the power-on program ---

    void locksCoverAndDisableTheirGroups_data()
    {
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("control");
        // The microphone lock is bit 0x02 of the first flag byte; music, sub and centre use bits
        // 0x02, 0x20 and 0x80 of the second. The music row would fail if the two bytes were
        // swapped.
        QTest::newRow("mic parameters") << 0x02 << 0 << "THR_mike" << "groupBox_mike" << "spinbox_mike_max";
        QTest::newRow("music parameters") << 0 << 0x02 << "THR_music" << "groupBox_4" << "spinbox_music_max";
        QTest::newRow("sub parameters") << 0 << 0x20 << "THR_sub" << "groupBox_2" << "spinbox_sub_max";
        QTest::newRow("centre parameters") << 0 << 0x80 << "THR_center" << "groupBox_8" << "spinbox_cent_max";
    }

    void locksCoverAndDisableTheirGroups()
    {
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        QFETCH(QString, cover);
        QFETCH(QString, group);
        QFETCH(QString, control);
        m_unit.setLocks(flagsA, flagsB);
        // New locks take effect on the page when it hears the Connected broadcast, so one follows
        // every change of the flags.
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        // Counting the visible covers shows that a lock covers its own group and none of the other
        // three.
        int covers = 0;
        for (const char *c : {"THR_mike", "THR_music", "THR_sub", "THR_center"})
            covers += child<QWidget>(QLatin1String(c))->isVisible();
        QCOMPARE(covers, 1);
        QVERIFY(child<QWidget>(cover)->isVisible());
        QVERIFY(!child<QWidget>(group)->isEnabled());
        auto *box = child<QDoubleSpinBox>(control);
        const QByteArray before = blockBytes(m_page->setupBlock());
        box->setFocus();
        // The key is sent straight to the box, whether or not it could take the focus. A locked
        // value must change neither the block nor the unit.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(blockBytes(m_page->setupBlock()), before);
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(), SetupByte).empty());

        m_unit.setLocks(0, 0);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(!child<QWidget>(cover)->isVisible());
        QVERIFY(child<QWidget>(group)->isEnabled());
    }

    // The choice and its label depend on status byte 60, which the page looks at again on each
    // Connected broadcast. init() sets the byte to 0, so the choice starts hidden.
    void statusByteSixtyShowsTheInputSignalChoice()
    {
        QVERIFY(!child<QWidget>("comboBox_music_spdif")->isVisible());
        device()->setStatusByte(60, 1);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(child<QWidget>("comboBox_music_spdif")->isVisible());
        QVERIFY(child<QWidget>("label_30")->isVisible());
        device()->setStatusByte(60, 0);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(!child<QWidget>("comboBox_music_spdif")->isVisible());
    }

    void powerOnProgramStoreAndRecall()
    {
        // invokeMethod() runs the click directly, as both objects live in this thread, so both
        // actions have finished when the checks start.
        QMetaObject::invokeMethod(child<QPushButton>("saveprog"), "click");
        QMetaObject::invokeMethod(child<QPushButton>("reloadprog"), "click");
        QCOMPARE(m_programReads, QList<int>{0});
        // The busy level must be back at 0, or the device would still count as busy after the two
        // actions.
        QCOMPARE(device()->busyLevel(), 0);
        const auto frames = m_unit.drain();
        const auto stores = OnlineUnit::framesOf(frames, StoreCmd);
        QCOMPARE(stores.size(), std::size_t(1));
        // Store and recall both name program 46 in the first data byte, while the program reader
        // was asked for 0. The store frame has 16 data bytes, and the last one is a space.
        QCOMPARE(int(stores[0].data[0]), 46);
        QCOMPARE(stores[0].data.size(), std::size_t(16));
        QCOMPARE(int(stores[0].data[15]), int(' '));
        const auto recalls = OnlineUnit::framesOf(frames, RecallCmd);
        QCOMPARE(recalls.size(), std::size_t(1));
        QCOMPARE(int(recalls[0].data[0]), 46);
    }

    void chineseTextsAfterTheFirstTick()
    {
        // Reading the text as a property works for any widget class that has one, so the test does
        // not depend on the label's type.
        QCOMPARE(child<QWidget>("label_5")->property("text").toString(), QStringLiteral("设备设置"));
        QCOMPARE(child<QComboBox>("comboBox_init_effect")->itemText(0), QStringLiteral("关机前状态"));
        QCOMPARE(child<QComboBox>("comboBox1")->count(), 75);
        QCOMPARE(child<QComboBox>("comboBox1")->itemText(0), QStringLiteral("0.8mVrms"));
        QCOMPARE(child<QComboBox>("comboBox1")->itemText(42), QStringLiteral("97.0mVrms"));
        QCOMPARE(child<QComboBox>("comboBox1")->itemText(74), QStringLiteral("3.84Vrms"));
        // A language change puts the form's own texts back until the unit's code changes.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(m_page.get(), &change);
        m_unit.tickUntilQuiet(1);
        QCOMPARE(child<QGroupBox>("groupBox_mike")->title(), QStringLiteral("麦克风"));
        QCOMPARE(child<QComboBox>("comboBox_init_effect")->itemText(0), QStringLiteral("自动保存"));
    }

private:
    // The warnings over `page`, kept and answered.
    void keepWarnings(QWidget *page)
    {
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings.append(box->windowTitle() + QLatin1Char('|') + box->text());
                // The box is accepted from the event loop, once it is running, so that a modal box
                // closes by itself instead of stopping the test. With the box as context, the
                // timer does nothing if the box is gone first.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            page);
    }

    IDEVICE *device() const { return m_unit.device(); }

    template<typename T>
    T *child(const QString &name) const
    {
        // Looks in m_page only, not in further pages a test makes. A wrong name or a type that
        // does not match ends the whole run, so callers use the result without a null check.
        T *w = m_page->findChild<T *>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }

    // Members are destroyed in reverse order, so a page left by an aborted test goes before the
    // listener, the folder and the unit it was made from.
    OnlineUnit m_unit;
    QTemporaryDir m_dir;
    RecordingListener m_heard;
    std::unique_ptr<FormDeviceSetup> m_page;
    QStringList m_warnings;
    QList<int> m_programReads;
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDeviceSetup)
#include "tst_devicesetup.moc"
