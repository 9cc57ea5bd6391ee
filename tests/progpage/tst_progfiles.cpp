/*
 * Drives the program page's file buttons against an emulated unit and checks what ends up in the
 * files and in the unit. One unit and one page serve the whole run, and init() wipes faults,
 * logged frames, warnings and questions before each test. A test picks a row, queues a file choice
 * and clicks; the click returns when the flow is over, so warnings, questions, frames and bytes
 * can be compared straight after it. Programs 1 to 30 are user programs and 31 to 45 presets, 512
 * bytes each, and a whole-unit file puts 192 bytes in front of all 45.
 */
#include "ConfirmedWrite.h"
#include "FileSizeLimit.h"
#include "FlowPace.h"
#include "FormDeviceSetup.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "OnlineUnit.h"
#include "ParameterReport.h"
#include "ProgramFileIo.h"
#include "ProgramImage.h"
#include "ProgPageSupport.h"
#include "StatusAsker.h"

#include "DefaultContent.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using unitemu::Fault;

namespace {
// Command numbers as they stand in the unit's log; framesOf() picks frames by them.
constexpr int ReadChunk = 0xF1;
constexpr int WriteChunk = 0xF0;
constexpr int Delete = 0xF4;
constexpr int ReadEntry = 0xF6;
constexpr int SetupBlock = 0xD2;
constexpr int IrTable = 0xD4;
constexpr int Rs232Table = 0xD6;
}

class TestProgramFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
        m_setup = m_unit.host().make<FormDeviceSetup>();
        m_system = m_unit.host().make<FormSystemSetup>();
        m_page = m_unit.host().make<FormProg>();
        // The pace and the file chooser are both handed the page, so they are made after it and
        // before the first click.
        new FlowPace(0.05, m_page.get());
        m_files = new FileChooser(m_page.get());
        // A whole-unit load also sends the setup block and both tables, so the page is given the
        // setup pages before a test loads such a file.
        m_page->setSetupPages(m_setup.get(), m_system.get());
        m_unit.device()->broadcastTimeOut(); // enables the whole-unit buttons
        // Both variables are filled while a test runs: m_warnings with one "title|text" entry per
        // box, m_busiestBox with the highest busy level seen under a box.
        keepWarnings(m_page.get(), m_unit.device(), m_warnings, m_busiestBox);
    }

    void cleanupTestCase()
    {
        // The page goes first because it was handed plain pointers to the two setup pages, and all
        // three go before the unit they were made on stops.
        m_page.reset();
        m_system.reset();
        m_setup.reset();
        m_unit.stop();
    }

    void init()
    {
        // A failed check returns from its test at once, so a fault it armed may still be set; it
        // is cleared here before it can hit the next test.
        m_unit.unit().clearFaults();
        m_unit.drain();
        m_warnings.clear();
        m_busiestBox = 0;
        m_questions.clear();
        // Yes is the standing answer, so a load goes through unless the test sets another one.
        m_questions.setAnswer(true);
    }

    // Every box a flow shows takes the mouse: the flow's busy level is over.
    void cleanup()
    {
        // Checked here so that each test and data row is covered; init() zeroed the level, so it
        // belongs to the test that just ended.
        QVERIFY2(m_busiestBox <= 2, qPrintable(QString::number(m_busiestBox)));
    }

    void fileNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("single");
        QTest::newRow("plain") << "/d/one.sgd" << true;
        // The suffix decides, in any letter case, as the dialogs' filters do.
        QTest::newRow("before another extension") << "/d/one.sgd.bak" << false;
        QTest::newRow("capital suffix") << "/d/ONE.SGD" << true;
        QTest::newRow("mixed case") << "/d/one.Sgd" << true;
        // A name that is nothing but the suffix is no single file: something has to stand before
        // the dot.
        QTest::newRow("at the start") << "/d/.sgd" << false;
        // The path ends in .agd; a search for .sgd anywhere in it would be misled by the folder's
        // name.
        QTest::newRow("only in the folder") << "/d.sgd/all.agd" << false;
    }

    void fileNameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, single);
        QCOMPARE(ProgramFileIo::isSingleFileName(name, QStringLiteral(".sgd")), single);
    }

    void saveWritesWhatTheUnitHolds_data()
    {
        QTest::addColumn<int>("program");    // the current row's program
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        // The programs the file must hold, in ascending order: 31 and 15 stand for programs 31 to
        // 45.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // The final name decides between one program and all, and the current row says which one
        // or which group: row 5 with .sgd gives program 5 alone, row 31 with .aed gives all 15
        // presets.
        QTest::newRow("one user program") << 5 << "one.sgd" << "单个预置文件(*.sgd)" << "one.sgd" << 5 << 1;
        QTest::newRow("one preset") << 33 << "fx.sed" << "单个预置文件 (*.sed)" << "fx.sed" << 33 << 1;
        // A name without a suffix takes the selected filter's, which makes it all presets.
        QTest::newRow("all presets") << 31 << "fx" << "全部预置文件 (*.aed)" << "fx.aed" << 31 << 15;
        QTest::newRow("capital suffix, one program") << 6 << "BACKUP.SGD" << "单个预置文件(*.sgd)" << "BACKUP.SGD" << 6 << 1;
        // The name already has a suffix, .bak, so the filter's is not added. It does not end in
        // .sgd either, so the file is not a single one, and row 6 being a user program makes it
        // programs 1 to 30.
        QTest::newRow("another suffix after it, all") << 6 << "x.sgd.bak" << "单个预置文件(*.sgd)" << "x.sgd.bak" << 1
                                                      << 30;
    }

    void saveWritesWhatTheUnitHolds()
    {
        QFETCH(int, program);
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(int, first);
        QFETCH(int, count);
        m_page->selectProgram(program);
        // Queued before the click, because the click runs the whole save, file dialog included,
        // before it returns.
        m_files->chooseNext({m_dir.filePath(typed), filter});
        click("btn_savefile");
        // Tested ahead of the bytes, so a save that failed is reported with the page's own words.
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        QCOMPARE(readAll(m_dir.filePath(written)), unitPrograms(m_unit.unit(), first, count));
    }

    // Chunks are numbered through the whole unit, eight to a program, so 2 * 8 + 1 = 17 is chunk 1
    // of program 2, the current row. Chunk 0 can still be read, so the save fails part of the way
    // in, and the file that was there must not have been touched by then.
    void failedReadKeepsTheOldFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("keep.sgd"));
        writeAll(path, "old contents");
        m_page->selectProgram(2);
        // A chunk that never arrives, however often it is asked for.
        m_unit.unit().setUnreadableChunks({2 * 8 + 1});
        m_files->chooseNext({path, QString()});
        click("btn_savefile");
        // Put right before the comparisons, since a failed one would leave the test with the chunk
        // still unreadable.
        m_unit.unit().setUnreadableChunks({});
        QCOMPARE(m_warnings, QStringList{QStringLiteral("保存|读取数据出错...")});
        QCOMPARE(readAll(path), QByteArray("old contents"));
    }

    // A full disk: the old file keeps its bytes, the page warns, and no
    // stray temporary file is left beside it.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("readsUnit"); // before the disk is found full
        QTest::newRow("one program") << "btn_savefile" << "old.sgd" << "单个预置文件(*.sgd)" << false;
        QTest::newRow("all presets") << "btn_savefile" << "old.aed" << "全部预置文件 (*.aed)" << false;
        // The report is made from the program's contents, so chunks are read before anything is
        // written. The two saves above must find out that the disk is full before they ask the
        // unit for a chunk.
        QTest::newRow("parameter report") << "btn_outtext" << "old.txt" << "效果文本文件 (*.txt)" << true;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(bool, readsUnit);
        // A folder of its own, because the check for stray files lists everything in it and m_dir
        // gathers the files of the other tests.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        // Longer than the limit set below, so these bytes could not be put back once the file had
        // been cut short; they have to be written before the limit applies.
        const QByteArray old(512, '\x5a');
        writeAll(path, old);
        // An .aed file is saved from a preset row, so that case starts at 31; the other two use
        // user program 4.
        m_page->selectProgram(name.endsWith(QLatin1String(".aed")) ? 31 : 4);
        // Frames sent up to here are dropped, so the last check sees those of the click alone.
        m_unit.drain();
        m_files->chooseNext({path, filter});
        {
            // The limit is kept to this block, so it meets the click and not the checks after it.
            // At 64 it lies well below the 512 bytes of a single program.
            FileSizeLimit full(64);
            QVERIFY(full.isSet());
            click(button.toLatin1().constData());
        }
        // The reason at the end is the system's text for a file beyond the size limit, which plays
        // the full disk here.
        QCOMPARE(m_warnings, QStringList{QStringLiteral("Write File|Cannot write file %1: File too large.").arg(path)});
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
        QCOMPARE(OnlineUnit::framesOf(m_unit.drain(), ReadChunk).empty(), !readsUnit);
    }

    // The folder "missing" is not created, so the file cannot be opened for writing. The place is
    // tried before the unit is asked, hence no chunk reads. Just the start of the warning is
    // compared, as the path follows it.
    void unwritablePlaceIsReported()
    {
        m_page->selectProgram(2);
        m_files->chooseNext({m_dir.filePath(QStringLiteral("missing/x.sgd")), QString()});
        click("btn_savefile");
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY(m_warnings[0].startsWith(QStringLiteral("Write File|Cannot write file ")));
        QVERIFY(OnlineUnit::framesOf(m_unit.drain(), ReadChunk).empty());
    }

    void wrongSizeIsRefused_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("name");
        // The sizes that fit are 512 for one image, 30 * 512 = 15360 for all user programs and 15
        // * 512 = 7680 for all presets.
        QTest::addColumn<int>("size");
        QTest::newRow("short all-programs file") << 1 << "bad.agd" << 100;
        // 1024 is two images, neither one program nor thirty, so the suffix cannot save it.
        QTest::newRow("neither size, capital suffix") << 1 << "ONE.SGD" << 1024;
        QTest::newRow("short preset") << 31 << "fx.sed" << 511;
    }

    void wrongSizeIsRefused()
    {
        QFETCH(int, program);
        QFETCH(QString, name);
        QFETCH(int, size);
        const QString path = m_dir.filePath(name);
        // With every byte 1, byte 0 marks a used image, which leaves the size as the thing to
        // refuse.
        writeAll(path, QByteArray(size, '\1'));
        m_page->selectProgram(program);
        m_files->chooseNext({path, QString()});
        click("btn_openfile");
        QCOMPARE(m_warnings, QStringList{QStringLiteral("读文件|文件错误.")});
        // Kept in a variable because drain() empties the log: a second call would not return the
        // same frames for the second check.
        const auto frames = m_unit.drain();
        QVERIFY(OnlineUnit::framesOf(frames, WriteChunk).empty());
        QVERIFY(OnlineUnit::framesOf(frames, Delete).empty());
    }

    // A file of the right size loads as its layout says, whatever it holds:
    // byte 0 = 1 writes the image, any other value is an empty slot (deleted
    // in the user-program and whole-unit files), single files and presets
    // are written whatever their byte 0, and images without their marks are
    // still images. Erased memory (0xFF) is an empty slot. Answers that
    // come too late change nothing of that.
    void everyBackupLoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("program"); // the current row's
        QTest::addColumn<QByteArray>("file");
        // The bytes of the file, then the program numbers that must be written and those that must
        // be deleted, both in ascending order.
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<bool>("tables"); // the setup and both tables are sent
        QTest::addColumn<QString>("asked");
        // Requests the unit answers too late, once each: a lossy line.
        QTest::addColumn<QList<int>>("late");

        const QByteArray erased(512, char(0xFF));
        // The second argument of patternedImage() becomes byte 0. Clearing bytes 510 and 511 takes
        // the image's marks away and leaves the rest as it was.
        QByteArray unmarked = patternedImage(21, 1);
        unmarked[510] = 0;
        unmarked[511] = 0;
        QByteArray flagTwo = patternedImage(22, 2);

        QTest::newRow("one program, unmarked") << "one.sgd" << 7 << unmarked << QList<int>{7} << QList<int>{} << false
                                               << question(0, 1, false) << QList<int>{};
        QTest::newRow("one program, erased") << "one.sgd" << 8 << erased << QList<int>{8} << QList<int>{} << false
                                             << question(0, 1, false) << QList<int>{};
        QTest::newRow("one preset, byte 0 is 2") << "fx.sed" << 33 << flagTwo << QList<int>{33} << QList<int>{}
                                                 << false << question(0, 1, false) << QList<int>{};
        // The kind follows the suffix in any case; a file of one kind's size
        // is of that kind, as earlier versions wrote "x.sgd.bak".
        QTest::newRow("one program, capital suffix") << "P.SGD" << 9 << patternedImage(23, 1) << QList<int>{9}
                                                     << QList<int>{} << false << question(0, 1, false) << QList<int>{};
        QTest::newRow("one program, older name") << "x.sgd.bak" << 11 << patternedImage(24, 1) << QList<int>{11}
                                                 << QList<int>{} << false << question(0, 1, false) << QList<int>{};

        // Thirty slots: 10, 20 and 30 are erased, 5 has no marks and the others are ordinary. That
        // makes 3 deletions and 27 writes, the numbers the question must name.
        QByteArray users;
        QList<int> usersWritten;
        for (int n = 1; n <= 30; ++n) {
            const bool empty = n % 10 == 0;
            users += empty ? erased : n == 5 ? unmarked : patternedImage(std::uint8_t(n), 1);
            if (!empty)
                usersWritten << n;
        }
        QTest::newRow("all programs, erased slots") << "all.agd" << 1 << users << usersWritten
                                                    << QList<int>{10, 20, 30} << false
                                                    << question(3, 27, false) << QList<int>{};
        // One write, one deletion and one entry read are answered late; the outcome must equal
        // that of the row above.
        QTest::newRow("all programs, answers late") << "late.agd" << 1 << users << usersWritten
                                                    << QList<int>{10, 20, 30} << false << question(3, 27, false)
                                                    << QList<int>{WriteChunk, Delete, ReadEntry};
        // The suffix says one program, but 15360 bytes is the size of thirty, and the size wins.
        QTest::newRow("all programs, as earlier versions named them") << "OLD.SGD" << 1 << users << usersWritten
                                                                       << QList<int>{10, 20, 30} << false
                                                                       << question(3, 27, false) << QList<int>{};

        // Byte 0 runs through four values by n % 4: preset 31 gets 0xFF, 32 gets 0, 33 gets 1 and
        // 34 gets 2. All 15 are still expected as writes, with no deletion.
        QByteArray presets;
        QList<int> presetsWritten;
        const char firstBytes[] = {0, 1, 2, char(0xFF)};
        for (int n = 31; n <= 45; ++n) {
            QByteArray image = n == 40 ? unmarked : patternedImage(std::uint8_t(n), 1);
            image[0] = firstBytes[n % 4];
            presets += image;
            presetsWritten << n;
        }
        QTest::newRow("all presets, any byte 0") << "fx.aed" << 31 << presets << presetsWritten << QList<int>{}
                                                 << false << question(0, 15, false) << QList<int>{};

        // A whole-unit file is 192 bytes, the 30 user programs, then the 15 presets: 192 + 45 *
        // 512 = 23232 bytes.
        QByteArray unit(192, '\x11');
        QList<int> unitWritten;
        unit += users;
        for (int n = 31; n <= 45; ++n) {
            const bool empty = n == 35;
            unit += empty ? erased : n == 41 ? unmarked : patternedImage(std::uint8_t(n), 1);
            if (!empty)
                unitWritten << n;
        }
        // In this layout an erased preset is deleted too, unlike in a presets file. With 35 that
        // makes 3 + 1 = 4 deletions and 27 + 14 = 41 writes.
        QTest::newRow("whole unit, erased slots")
            << "unit.adf" << 1 << unit << usersWritten + unitWritten << QList<int>{10, 20, 30, 35} << true
            << question(4, 41, true) << QList<int>{};
    }

    void everyBackupLoads()
    {
        QFETCH(QString, name);
        QFETCH(int, program);
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, written);
        QFETCH(QList<int>, deleted);
        QFETCH(bool, tables);
        QFETCH(QString, asked);
        QFETCH(QList<int>, late);
        // The question counts what the unit would lose, so all 45 programs have to be there again
        // after the tests before. It comes ahead of the faults, as its own entry reads would
        // otherwise use up the late ReadEntry.
        freshUnit();
        for (int command : late)
            m_unit.unit().setFault(Fault::LateReply, command, 1);
        const auto frames = load(name, program, file);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        QCOMPARE(m_questions.asked(), QStringList{asked});

        // A write whose answer came too late is made again at once, which
        // does the unit no harm.
        const QStringList chunksWritten = onceEach(requestsOf(frames, WriteChunk, 2));
        // The first two data bytes of a write are program and chunk, so program 7 is expected as
        // 7/0 up to 7/7, and the programs in file order.
        QStringList expectedChunks;
        for (int p : written)
            for (int c = 0; c < 8; ++c)
                expectedChunks << QStringLiteral("%1/%2").arg(p).arg(c);
        QCOMPARE(chunksWritten.join(QLatin1Char(' ')), expectedChunks.join(QLatin1Char(' ')));
        QCOMPARE(onceEach(requestsOf(frames, Delete, 1)).join(QLatin1Char(' ')), numbers(deleted));
        // Here whole frames are compared, so a repeat has to carry the same data to be folded into
        // one.
        for (int command : {SetupBlock, IrTable, Rs232Table})
            QCOMPARE(onceEach(requestsOf(frames, command)).size(), qsizetype(tables ? 1 : 0));
        // Each program's entry is read twice after it, so the rows show what
        // the unit took (a late answer asked once more).
        QList<int> entries;
        // Runs alongside entries: reads[i] counts the requests in a row for entries[i]. Frames for
        // 1 1 2 2 2 give entries 1 2 and reads 2 3. A program read again after another one would
        // open a new group and fail the comparison below.
        QList<int> reads;
        for (const unitemu::LoggedFrame &f : OnlineUnit::framesOf(frames, ReadEntry)) {
            if (!entries.isEmpty() && entries.back() == f.data[0]) {
                ++reads.back();
                continue;
            }
            entries << f.data[0];
            reads << 1;
        }
        // The entries are read in slot order, with deleted programs between written ones, so the
        // two lists are merged and sorted before the comparison.
        QList<int> touched = written + deleted;
        std::sort(touched.begin(), touched.end());
        QCOMPARE(numbers(entries), numbers(touched));
        QVERIFY2(std::all_of(reads.begin(), reads.end(), [](int n) { return n >= 2; }), qPrintable(numbers(reads)));

        // Where a program's image lies in the file. In a whole-unit file program 31 is slot 30, at
        // 192 + 30 * 512 = 15552; in a presets file it is slot 0, at 0. A single file has its
        // image at 0 whatever the row.
        const int header = tables ? 192 : 0;
        const bool single = written.size() == 1;
        const int first = single ? 0 : name.endsWith(QLatin1String(".aed")) ? 31 : 1;
        for (int p : written) {
            const int slot = single ? 0 : p - first;
            QCOMPARE(m_unit.unit().program(p), bytesOf(file.mid(header + slot * 512, 512)));
        }
    }

    // A load that would delete or overwrite what the unit holds asks first;
    // no sends nothing, not even the tables.
    void destructiveLoadAsksFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("asked");
        // These files are all zeros, so byte 0 marks each slot empty. User programs and the whole
        // unit therefore count as deletions, 30 and 45, while presets and a single file are
        // written regardless and count as overwritten.
        QTest::newRow("all programs") << "zero.agd" << 1 << 30 << question(30, 0, false);
        QTest::newRow("all presets") << "zero.aed" << 31 << 15 << question(0, 15, false);
        QTest::newRow("one program") << "zero.sgd" << 6 << 1 << question(0, 1, false);
        QTest::newRow("whole unit") << "zero.adf" << 1 << 45 << question(45, 0, true);
    }

    void destructiveLoadAsksFirst()
    {
        QFETCH(QString, name);
        QFETCH(int, program);
        QFETCH(int, images);
        QFETCH(QString, asked);
        freshUnit();
        const QByteArray before = unitPrograms(m_unit.unit(), 1, 45);
        m_questions.setAnswer(false);
        const int header = name.endsWith(QLatin1String(".adf")) ? 192 : 0;
        const auto frames = load(name, program, QByteArray(header + images * 512, '\0'));
        QCOMPARE(m_questions.asked(), QStringList{asked});
        QVERIFY(m_warnings.isEmpty());
        // The commands that change the unit. ReadEntry is not among them, since reading would do
        // no harm.
        for (int command : {WriteChunk, Delete, SetupBlock, IrTable, Rs232Table})
            QVERIFY2(OnlineUnit::framesOf(frames, command).empty(), qPrintable(QString::number(command, 16)));
        QCOMPARE(unitPrograms(m_unit.unit(), 1, 45), before);
    }

    // A single file onto a row the unit holds nothing under asks nothing.
    void singleFileOntoAnEmptyRowAsksNothing()
    {
        freshUnit();
        // Emptied inside the emulator, which the page does not notice until readEntries() asks for
        // the entry again.
        m_unit.unit().setProgram(9, std::vector<std::uint8_t>(512, 0));
        m_page->readEntries({9});
        const QByteArray image = patternedImage(5, 1);
        const auto frames = load(QStringLiteral("one.sgd"), 9, image);
        QVERIFY(m_questions.asked().isEmpty());
        QCOMPARE(OnlineUnit::framesOf(frames, WriteChunk).size(), std::size_t(8));
        QCOMPARE(m_unit.unit().program(9), bytesOf(image));
    }

    // No file of this name is created. The end of the warning is left out of the check, as it
    // depends on the path.
    void unreadableFileIsReported()
    {
        m_files->chooseNext({m_dir.filePath(QStringLiteral("absent.sgd")), QString()});
        click("btn_openfile");
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY(m_warnings[0].startsWith(QStringLiteral("Read File|Cannot read file ")));
    }

    void singleFileGoesToTheCurrentRow()
    {
        // Saved from any program, and unused: it is still written where the user points.
        const QByteArray image = patternedImage(77, 0);
        const QString path = m_dir.filePath(QStringLiteral("from-elsewhere.sgd"));
        writeAll(path, image);
        m_page->selectProgram(9);
        m_page->readEntries({9});
        // Drops the entry read just made, so the two counted below are those that follow the
        // write.
        m_unit.drain();
        m_files->chooseNext({path, QString()});
        click("btn_openfile");
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(m_unit.unit().program(9), bytesOf(image));
        const auto entries = OnlineUnit::framesOf(m_unit.drain(), ReadEntry);
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].data[0], 9);
    }

    // The fault lasts for exactly as many requests as one chunk is tried. If the load went on to
    // another chunk or preset, those writes would be confirmed and logged, so a count equal to
    // Tries shows that it stopped at the first.
    void unacknowledgedWriteStopsTheLoadAndIsReported()
    {
        QByteArray file;
        for (int n = 31; n <= 45; ++n)
            file += patternedImage(std::uint8_t(n), 1);
        const QString path = m_dir.filePath(QStringLiteral("fx.aed"));
        writeAll(path, file);
        m_page->selectProgram(31);
        // Every try of its first chunk goes unconfirmed.
        m_unit.unit().setFault(Fault::NoReply, WriteChunk, ConfirmedWrite::Tries);
        const StatusAsker asking(m_unit.device());
        m_files->chooseNext({path, QString()});
        click("btn_openfile");
        // The preset that failed and every one after it; the failed one
        // took its first chunk.
        QCOMPARE(m_warnings, QStringList{QStringLiteral("下载|程式 31-45 未能写入机器.\n程式 31 只写入了一部分.")});
        QCOMPARE(OnlineUnit::framesOf(m_unit.drain(), WriteChunk).size(), std::size_t(ConfirmedWrite::Tries));
        QVERIFY(m_page->halfWritten(31));
        // Row 0 of the preset table is program 31, and column 1 holds its name, which carries the
        // mark for a half-written program.
        QVERIFY(m_page->presetTable()->item(0, 1)->text().endsWith(QStringLiteral("(未写完)")));
        // Written whole, it is whole again.
        m_unit.unit().clearFaults();
        // Program 31 is the first image in the file, so the data pointer needs no offset.
        QVERIFY(m_page->writeProgramToUnit(file.constData(), 31));
        QVERIFY(!m_page->halfWritten(31));
    }

    // The typed name has no suffix and takes .txt from the filter. The expected bytes come from
    // the same ParameterReport code, fed with the unit's own copy, so this checks which program is
    // reported and where it is written, not the report's wording.
    void reportDescribesTheCurrentRowsProgram()
    {
        m_page->selectProgram(12);
        m_files->chooseNext({m_dir.filePath(QStringLiteral("report")), QStringLiteral("效果文本文件 (*.txt)")});
        click("btn_outtext");
        QVERIFY(m_warnings.isEmpty());
        const auto image = m_unit.unit().program(12);
        const auto expected = ProgramImage::fromBytes(image.data(), image.size());
        QVERIFY(expected);
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("report.txt"))), ParameterReport::fileBytes(*expected));
    }

    // 12 * 8 + 4 = 100 is chunk 4 of program 12. The report may not be made from the seven chunks
    // that can be read, nor may the earlier file be lost.
    void reportOfAnIncompleteReadWritesNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("old-report.txt"));
        writeAll(path, "earlier report");
        m_page->selectProgram(12);
        m_unit.unit().setUnreadableChunks({12 * 8 + 4});
        m_files->chooseNext({path, QString()});
        click("btn_outtext");
        m_unit.unit().setUnreadableChunks({});
        QCOMPARE(m_warnings, QStringList{QStringLiteral("读参数|读参数出错")});
        QCOMPARE(readAll(path), QByteArray("earlier report"));
    }

private:
    // The first `bytes` data bytes of each request of `command` (all of
    // them by default), as "a/b".
    static QStringList requestsOf(const std::vector<unitemu::LoggedFrame> &frames, int command, int bytes = -1)
    {
        QStringList all;
        for (const unitemu::LoggedFrame &f : OnlineUnit::framesOf(frames, command)) {
            // A caller must not ask for more bytes than the command's frames carry, as the count
            // is not cut down to the frame's length.
            const std::size_t n = bytes < 0 ? f.data.size() : std::size_t(bytes);
            QStringList parts;
            for (std::size_t i = 0; i < n; ++i)
                parts << QString::number(f.data[i]);
            all << parts.join(QLatin1Char('/'));
        }
        return all;
    }

    // A request right after its own copy counted once.
    static QStringList onceEach(const QStringList &requests)
    {
        // Neighbours alone are compared: 7/0 7/0 7/1 becomes 7/0 7/1, but 7/0 7/1 7/0 stays as it
        // is, so a chunk sent again later still shows.
        QStringList once;
        for (const QString &r : requests)
            if (once.isEmpty() || once.back() != r)
                once << r;
        return once;
    }

    static QString numbers(const QList<int> &list)
    {
        QStringList all;
        for (int n : list)
            all << QString::number(n);
        return all.join(QLatin1Char(' '));
    }

    // Builds the "title|text" the page's question must have. A count of zero leaves its line out:
    // question(3, 27, false) has the opening line, 3 deletions, 27 overwritten and the closing
    // question, with no line for the tables.
    static QString question(int deleted, int overwritten, bool tables)
    {
        QStringList lines{QStringLiteral("下载文件到机器将:")};
        if (deleted)
            lines << QStringLiteral("删除 %1 个程式").arg(deleted);
        if (overwritten)
            lines << QStringLiteral("覆盖 %1 个程式").arg(overwritten);
        if (tables)
            lines << QStringLiteral("替换设置、红外表和RS-232表");
        lines << QStringLiteral("你想下载?");
        return QStringLiteral("下载|") + lines.join(QLatin1Char('\n'));
    }

    // Every program as the unit left the factory, and the page knowing it.
    void freshUnit()
    {
        // Written straight into the emulator, so no request is logged and the page knows nothing
        // of it until readAllEntries() below.
        for (int p = 1; p <= 45; ++p) {
            m_unit.unit().setProgram(p, unitemu::defaultProgramImage(p));
            m_unit.unit().setProgramName(p, unitemu::defaultProgramName(p));
        }
        QVERIFY(m_page->readAllEntries());
    }

    // Loads `file` under `name` with `program`'s row current; the requests sent.
    std::vector<unitemu::LoggedFrame> load(const QString &name, int program, const QByteArray &file)
    {
        // The order matters: the row is set before the click because a single file goes to the
        // current row, and the log is emptied after that so the returned frames are the load's
        // own.
        const QString path = m_dir.filePath(name);
        writeAll(path, file);
        m_page->selectProgram(program);
        m_unit.drain();
        m_files->chooseNext({path, QString()});
        // Whole-unit files have a button of their own; the other kinds share one and are told
        // apart by the page.
        click(name.endsWith(QLatin1String(".adf")) ? "btn_allopenfile" : "btn_openfile");
        return m_unit.drain();
    }

    // Finds the button by its object name. The flow it starts runs inside this call.
    void click(const char *name)
    {
        QTest::mouseClick(m_page->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    OnlineUnit m_unit;
    std::unique_ptr<FormDeviceSetup> m_setup;
    std::unique_ptr<FormSystemSetup> m_system;
    std::unique_ptr<FormProg> m_page;
    FileChooser *m_files = nullptr; // the page's
    QStringList m_warnings;
    int m_busiestBox = 0;
    // Answers the page's question boxes with the answer set and keeps each one as "title|text".
    QuestionAnswerer m_questions;
};

// The .moc file is included after it because the Q_OBJECT class is defined in this .cpp and not in
// a header.
QTEST_MAIN(TestProgramFiles)
#include "tst_progfiles.moc"
