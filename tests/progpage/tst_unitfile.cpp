/*
 * Drives the programming page's save, load and delete buttons against an emulated unit and checks
 * the file written, the frames sent and the messages shown. One emulator, one set of pages and one
 * list of warnings serve every test, so what a test leaves in the unit is still there for the
 * next; init clears only the logs. A load test builds a file image in memory, queues its path with
 * the file chooser, clicks the button, then compares the unit and the pages with the image. The
 * failure tests also make the emulator ignore commands, withhold replies or hang up. The first
 * load test reuses the bytes the save test stored, so the order of the slots matters.
 */
#include "ConfirmedWrite.h"
#include "FormDeviceSetup.h"
#include "FlowPace.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "OnlineUnit.h"
#include "ProgPageSupport.h"
#include "RefreshCode.h"
#include "StatusAsker.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Command bytes, used to pick frames out of the emulator's log and to choose which commands it
// ignores or leaves unanswered.
constexpr int WriteChunk = 0xF0;
constexpr int Delete = 0xF4;
constexpr int SetupBlock = 0xD2;
constexpr int IrTable = 0xD4;
constexpr int Rs232Table = 0xD6;
// 192 bytes of tables, with setup at 0, infrared at 64 and RS-232 at 128, then 45 programs of 512
// bytes: 192 + 45 * 512 = 23232.
constexpr int FileBytes = 23232;
}

// The whole-unit file: setup block, infrared and RS-232 tables, 45 programs.
class TestWholeUnitFile : public QObject
{
    Q_OBJECT
private slots:
    // The unit has to be started first, since its host makes the three pages. The page needs the
    // setup and system pages before any whole-unit save or load, because the tables come from them
    // and go back to them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
        m_setup = m_unit.host().make<FormDeviceSetup>();
        m_system = m_unit.host().make<FormSystemSetup>();
        m_page = m_unit.host().make<FormProg>();
        new FlowPace(0.05, m_page.get());
        m_files = new FileChooser(m_page.get());
        m_page->setSetupPages(m_setup.get(), m_system.get());
        m_recorder = std::make_unique<RefreshRecorder>(m_unit.device());
        keepWarnings(m_page.get(), m_unit.device(), m_warnings, m_busiestBox);
        m_unit.device()->broadcastTimeOut(); // enables the whole-unit buttons
    }

    // Takes things down in the reverse order of initTestCase: the recorder and the pages go while
    // the unit they were built on is still running.
    void cleanupTestCase()
    {
        m_recorder.reset();
        m_page.reset();
        m_system.reset();
        m_setup.reset();
        m_unit.stop();
    }

    // Drops frames, warnings and refreshes left by the previous test, so that exact counts such as
    // 16 write frames cover one test only.
    void init()
    {
        m_unit.drain();
        m_warnings.clear();
        m_recorder->clear();
        m_busiestBox = 0;
    }

    // Every box a flow shows takes the mouse: the flow's busy level is over.
    void cleanup()
    {
        QVERIFY2(m_busiestBox <= 2, qPrintable(QString::number(m_busiestBox)));
    }

    void saveHoldsTablesModesAndPrograms()
    {
        m_setup->setupBlock().set(SetupIndex::CentreMax, 40);
        // Both flags are 0 on the setup page while the device's modes are switched on below. A 1
        // in the file can then only have come from the device.
        m_setup->setupBlock().set(SetupIndex::DanceFlag, 0);
        m_setup->setupBlock().set(SetupIndex::ManualFlag, 0);
        m_unit.device()->setDanceMode(true);
        m_unit.device()->setManualMode(true);
        m_system->irKeys[5] = 0x42;
        m_system->rs232Commands[7] = 0x33;
        const QString path = m_dir.filePath(QStringLiteral("unit"));
        // The chosen path has no extension, yet the file is read back as unit.adf: the save has to
        // add the suffix of the chosen filter.
        m_files->chooseNext({path, QStringLiteral("整机数据文件 (*.adf)")});
        click("btn_allsavefile");
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));

        const QByteArray file = readAll(path + QStringLiteral(".adf"));
        QCOMPARE(file.size(), FileBytes);
        QCOMPARE(int(std::uint8_t(file[SetupIndex::CentreMax])), 40);
        // The modes in force, not the setup page's bytes.
        QCOMPARE(int(file[SetupIndex::DanceFlag]), 1);
        QCOMPARE(int(file[SetupIndex::ManualFlag]), 1);
        QCOMPARE(int(file[64 + 5]), 0x42);
        QCOMPARE(int(file[128 + 7]), 0x33);
        // Everything from byte 192 to the end must equal the unit's programs 1 to 45, in order and
        // with no gaps.
        QCOMPARE(file.mid(192), unitPrograms(m_unit.unit(), 1, 45));
        // Kept for loadSendsTablesAndPrograms. It is set only once every check above has passed.
        m_saved = file;
    }

    void loadSendsTablesAndPrograms()
    {
        // Qt Test runs slots in the order they are declared, so the save test has filled this by
        // now. Run alone, this test stops here.
        QVERIFY(!m_saved.isEmpty());
        QByteArray file = m_saved;
        // Only programs 3 and 40 hold data; every other one is deleted.
        for (int n = 1; n <= 45; ++n)
            file.replace(192 + (n - 1) * 512, 512, patternedImage(std::uint8_t(n), n == 3 || n == 40 ? 1 : 0));
        // The file's two modes are the opposite of those set on the device below, so the final
        // mode checks pass only if the load applied the file.
        file[SetupIndex::DanceFlag] = 0;
        file[SetupIndex::ManualFlag] = 1;
        file[64 + 9] = char(0x51);
        file[128 + 2] = char(0x61);
        const QString path = m_dir.filePath(QStringLiteral("load.adf"));
        writeAll(path, file);
        m_unit.device()->setDanceMode(true);
        m_unit.device()->setManualMode(false);

        m_files->chooseNext({path, QString()});
        click("btn_allopenfile");
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        const auto frames = m_unit.drain();
        // Two programs hold data and each 512-byte image goes out in 8 write frames, so 2 * 8 =
        // 16. A retry or a write for an empty program would raise the count.
        QCOMPARE(OnlineUnit::framesOf(frames, WriteChunk).size(), std::size_t(16));
        // Program n starts at 192 + (n - 1) * 512, so program 3 is at 1216 and program 40 at
        // 20160.
        QCOMPARE(m_unit.unit().program(3), bytesOf(file.mid(192 + 2 * 512, 512)));
        QCOMPARE(m_unit.unit().program(40), bytesOf(file.mid(192 + 39 * 512, 512)));
        QVERIFY(!m_unit.unit().programUsed(7));

        const auto setup = OnlineUnit::framesOf(frames, SetupBlock);
        QCOMPARE(setup.size(), std::size_t(1));
        QCOMPARE(setup[0].data[SetupIndex::CentreMax], 40);
        QCOMPARE(m_system->irKeys[9], 0x51);
        QCOMPARE(m_system->rs232Commands[2], 0x61);
        const auto ir = OnlineUnit::framesOf(frames, IrTable);
        QCOMPARE(ir.size(), std::size_t(1));
        QCOMPARE(ir[0].data[9], 0x51);
        const auto rs = OnlineUnit::framesOf(frames, Rs232Table);
        QCOMPARE(rs.size(), std::size_t(1));
        QCOMPARE(rs[0].data[2], 0x61);
        // Manual sing, as the file says.
        QCOMPARE(int(m_unit.device()->manualMode()), 1);
        QCOMPARE(int(m_unit.device()->danceMode()), 0);
        // The load announces itself once as a whole, not once for each program.
        QCOMPARE(m_recorder->of(RefreshCode::ProgramImageLoaded).size(), std::size_t(1));
    }

    void wrongSizeSendsNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("short.adf"));
        // One byte short, 23231, is enough to be refused before any write or setup frame goes out.
        writeAll(path, QByteArray(FileBytes - 1, '\0'));
        m_files->chooseNext({path, QString()});
        click("btn_allopenfile");
        // A kept warning is the box's title and its text joined by a bar.
        QCOMPARE(m_warnings, QStringList{QStringLiteral("读文件|文件错误.")});
        const auto frames = m_unit.drain();
        QVERIFY(OnlineUnit::framesOf(frames, WriteChunk).empty());
        QVERIFY(OnlineUnit::framesOf(frames, SetupBlock).empty());
    }

    // What the unit does not confirm is named in the load's one message, and
    // every table's page shows what the unit holds, not the file's.
    void unconfirmedWritesAreNamed_data()
    {
        QTest::addColumn<QList<int>>("dropped"); // commands the unit neither takes nor answers
        QTest::addColumn<QString>("warning");
        // The first delete is done but none of its tries is confirmed.
        QTest::newRow("setup, rs232, a delete")
            << QList<int>{SetupBlock, Rs232Table}
            << QStringLiteral("下载|程式 1 未能从机器删除.\n设置和RS-232表未能发送到机器.");
        QTest::newRow("infrared") << QList<int>{IrTable} << QStringLiteral("下载|红外表未能发送到机器.");
    }

    void unconfirmedWritesAreNamed()
    {
        QFETCH(QList<int>, dropped);
        QFETCH(QString, warning);
        unitemu::UnitEmulator &unit = m_unit.unit();
        // The file's tables differ from the unit's; every program is deleted.
        QByteArray file(192, '\0');
        // Each of the three bytes is made to differ from what the unit holds now: 38 unless it
        // already has 38, then 39, and for the other tables the lowest bit flipped, as 0x51 to
        // 0x50. Equality after the load then proves that the table arrived.
        file[SetupIndex::CentreMax] = char(unit.setupBlock()[SetupIndex::CentreMax] == 38 ? 39 : 38);
        file[64 + 9] = char(unit.irTable()[9] ^ 0x01);
        file[128 + 2] = char(unit.rs232Table()[2] ^ 0x01);
        for (int n = 1; n <= 45; ++n)
            file += patternedImage(std::uint8_t(n), 0);
        const QString path = m_dir.filePath(QStringLiteral("unconfirmed.adf"));
        writeAll(path, file);
        // Only the row whose warning mentions a delete gets this fault. It lasts for exactly one
        // delete's worth of tries, so program 1 uses it up and program 2 onwards is confirmed.
        if (warning.contains(QStringLiteral("删除")))
            unit.setFault(unitemu::Fault::NoReply, Delete, ConfirmedWrite::Tries);
        unit.setIgnoredCommands({dropped.begin(), dropped.end()});
        const StatusAsker asking(m_unit.device());
        m_files->chooseNext({path, QString()});
        click("btn_allopenfile");
        // Lifted before the first comparison, because a failed QCOMPARE returns at once and would
        // leave the faults on for the next row or test.
        unit.clearFaults();
        unit.setIgnoredCommands({});
        QCOMPARE(m_warnings, QStringList{warning});

        const int wait = OnlineUnit::WaitMs;
        // The pages catch up with the unit after the click has returned, so these checks keep the
        // event loop running until the values agree or the wait runs out.
        QTRY_COMPARE_WITH_TIMEOUT(m_setup->setupBlock().at(SetupIndex::CentreMax),
                                  int(unit.setupBlock()[SetupIndex::CentreMax]), wait);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_system->irKeys[9]), int(unit.irTable()[9]), wait);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_system->rs232Commands[2]), int(unit.rs232Table()[2]), wait);
        // A table counts as taken if the unit now holds the file's byte, and this must be so for
        // just the tables not dropped. In the infrared row, setup and RS-232 are taken and
        // infrared is not.
        const std::pair<int, bool> fileTaken[] = {
            {SetupBlock, unit.setupBlock()[SetupIndex::CentreMax] == std::uint8_t(file[SetupIndex::CentreMax])},
            {IrTable, unit.irTable()[9] == std::uint8_t(file[64 + 9])},
            {Rs232Table, unit.rs232Table()[2] == std::uint8_t(file[128 + 2])},
        };
        for (const auto &[table, taken] : fileTaken)
            QCOMPARE(taken, !dropped.contains(table));
    }

    // A delete the unit does not confirm is named, and the row still shows
    // the program the unit kept.
    void unconfirmedDeleteIsNamed()
    {
        unitemu::UnitEmulator &unit = m_unit.unit();
        // This changes the emulator directly, which the page can't know of, so the entry is read
        // back and its icon awaited before the delete. Rows count from 0, so program 9 is row 8.
        unit.setProgram(9, bytesOf(patternedImage(9, 1)));
        m_page->selectProgram(9);
        m_unit.device()->readProgramEntry(9);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->userTable()->item(8, 1)->icon().isNull(), OnlineUnit::WaitMs);
        unit.setIgnoredCommands({std::uint8_t(Delete)});
        const StatusAsker asking(m_unit.device());
        // Forgets the entry read made during preparation, so that the wait below can only be met
        // by a read that follows the delete.
        m_recorder->clear();
        click("btn_deleta_a");
        unit.setIgnoredCommands({});
        QCOMPARE(m_warnings, QStringList{QStringLiteral("删除|程式 9 未能从机器删除.")});
        QVERIFY(unit.programUsed(9));
        QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->of(RefreshCode::ProgramEntryRead).empty(), OnlineUnit::WaitMs);
        QVERIFY(!m_page->userTable()->item(8, 1)->icon().isNull());
    }

    // A program the unit does not acknowledge is named in a box shown once
    // the flow's busy level is over (checked for every box in cleanup).
    void unwrittenProgramIsReported()
    {
        QByteArray file(192, '\0');
        for (int n = 1; n <= 45; ++n)
            file += patternedImage(std::uint8_t(n), n == 2 ? 1 : 0);
        const QString path = m_dir.filePath(QStringLiteral("one.adf"));
        writeAll(path, file);
        // The first write frame goes unanswered on every try, which uses up the fault. Program 2
        // is the only one with data, so it is the one named.
        m_unit.unit().setFault(unitemu::Fault::NoReply, WriteChunk, ConfirmedWrite::Tries);
        const StatusAsker asking(m_unit.device());
        m_files->chooseNext({path, QString()});
        click("btn_allopenfile");
        m_unit.unit().clearFaults();
        QCOMPARE(m_warnings, QStringList{QStringLiteral("下载|程式 2 未能写入机器.\n程式 2 只写入了一部分.")});
    }

    // Unplugged at program 23: it and every program after it, and the
    // setup and both tables, are named as not written; program 23 keeps
    // its mark of a write cut short.
    void loadCutShortNamesAllThatWasNotWritten()
    {
        QByteArray file(192, '\0');
        for (int n = 1; n <= 45; ++n)
            file += patternedImage(std::uint8_t(n), n >= 23 ? 1 : 0);
        const QString path = m_dir.filePath(QStringLiteral("cut.adf"));
        writeAll(path, file);
        // Programs 1 to 22 are empty and are deleted, not written, so the first write frame, the
        // one that hangs up, belongs to program 23. Nothing in this class starts the unit again,
        // so tests that need it belong above this one.
        m_unit.unit().setFault(unitemu::Fault::HangUp, WriteChunk, 1);
        m_files->chooseNext({path, QString()});
        click("btn_allopenfile");
        m_unit.unit().clearFaults();
        QCOMPARE(m_warnings, QStringList{QStringLiteral("下载|程式 23-45 未能写入机器.\n程式 23 只写入了一部分.\n"
                                                        "设置、红外表和RS-232表未能发送到机器.")});
        const auto frames = m_unit.unit().frames(); // the line is gone: nothing more can be sent
        for (int command : {SetupBlock, IrTable, Rs232Table})
            QVERIFY(OnlineUnit::framesOf(frames, command).empty());
        QVERIFY(m_page->halfWritten(23));
        QVERIFY(m_page->userTable()->item(22, 2)->text().endsWith(QStringLiteral("(未写完)")));
    }

private:
    // The tests read the warnings and the unit's state straight after this returns, so they count
    // on the whole flow, its message boxes included, running inside the click.
    void click(const char *name)
    {
        QPushButton *b = m_page->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    // Declared before the pages, so it is destroyed after them even if cleanupTestCase has not
    // reset them.
    OnlineUnit m_unit;
    std::unique_ptr<FormDeviceSetup> m_setup;
    std::unique_ptr<FormSystemSetup> m_system;
    std::unique_ptr<FormProg> m_page;
    FileChooser *m_files = nullptr; // the page's
    std::unique_ptr<RefreshRecorder> m_recorder;
    QStringList m_warnings;
    QByteArray m_saved;
    // Written through the reference given to keepWarnings and checked by cleanup after each test.
    int m_busiestBox = 0;
    QuestionAnswerer m_questions;
};

// The pages are widgets, so this main creates a full application object. The moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWholeUnitFile)
#include "tst_unitfile.moc"
