// The proxy on the real road: sender -> protocol thread -> serial port ->
// emulated unit on a pseudo-terminal -> reply -> model -> refresh on the GUI
// thread -> status text. Also the unit misbehaving and being unplugged.
#include "ProxyTestSupport.h"

#include "CRemoteDevice.h"
#include "LineSilence.h"
#include "RefreshCode.h"
#include "StatusRecord.h"
#include "CProtocol.h"
#include "CWinSerialPort.h"
#include "UnitEmulator.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using unitemu::Fault;
using Bytes = std::vector<std::uint8_t>;
// Registered so that the data tables can carry the enum through addColumn and QFETCH.
Q_DECLARE_METATYPE(unitemu::Fault)

enum class Unplug { Idle, Writing, DuringRead, HangUpInRead };
Q_DECLARE_METATYPE(Unplug)

namespace {

constexpr int SlowMs = 15000; // bound for a whole flow on a loaded machine

// Byte blocks are compared as spaced hex text, which makes a mismatch readable in the failure
// message.
QByteArray hex(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())).toHex(' ');
}

QByteArray hex(const unsigned char *b, int n)
{
    return QByteArray(reinterpret_cast<const char *>(b), n).toHex(' ');
}

// from + n must not pass b.size(). For a 512-byte program, slice(image, 448, 64) is the last of
// its eight chunks.
Bytes slice(const Bytes &b, std::size_t from, std::size_t n)
{
    return Bytes(b.begin() + long(from), b.begin() + long(from + n));
}

// Gives the first 30 bytes of the setup as the model holds it. The blocks the tests put into the
// unit are 33 long, so they are cut with slice(block, 0, 30) before a comparison.
Bytes setupOf(CRemoteDevice &d)
{
    unsigned char out[30];
    d.setupRecord(out);
    return Bytes(out, out + 30);
}

// A program is eight chunks of 64 bytes, so chunk runs from 0 to 7 and chunk c covers the bytes
// from c * 64 on.
Bytes chunkOf(CRemoteDevice &d, int prog, int chunk)
{
    unsigned char out[64];
    d.programChunk(prog, chunk, out);
    return Bytes(out, out + 64);
}

} // namespace

// Runs each test on a chain of its own, which init builds and cleanup takes down. The tests run on
// the main thread, and refreshes from the protocol thread reach it queued, so they are recorded
// only while events are processed: in the QTRY macros, in qWait or in settle. A count that must
// stay at zero is therefore checked after settle, not straight after the call.
class ProxyLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<unitemu::UnitEmulator> unit;
    std::unique_ptr<CWinSerialPort> port;
    std::unique_ptr<CProtocol> protocol;
    std::unique_ptr<CRemoteDevice> device;
    std::unique_ptr<RefreshRecorder> refreshes;
    RecordingStatus status;

    // Until the protocol thread has nothing left and the queued refreshes are in.
    bool settle()
    {
        if (!QTest::qWaitFor([&] { return !protocol->isBusy(); }, SlowMs))
            return false;
        // Comes after the wait, because the last exchange may queue a refresh just before the
        // thread turns idle; a pass made earlier could miss it.
        QCoreApplication::processEvents();
        return true;
    }

    // Brings the device online and wipes what the connect left behind, so that a test's counts of
    // frames, texts and refreshes start at zero.
    void connectUnit()
    {
        QCOMPARE(device->sendConnect(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), SlowMs);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::Connected), 1, SlowMs);
        QVERIFY(settle());
        // Cleared only once the link has settled, or a text or refresh still on its way would land
        // in the test's own records.
        status.clear();
        refreshes->events.clear();
        unit->clearFrames();
    }

    // Reads the setup block until it is confirmed (a few tries after a fault).
    bool setupReadWorks()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Taken anew for each try, since earlier reads in the same test may have left
            // refreshes of this code.
            const int before = refreshes->count(RefreshCode::SetupBlockRead);
            // The result needs no check: a read that is refused brings no refresh and so counts as
            // a failed try.
            device->readSetupBlock();
            if (!settle())
                return false;
            if (refreshes->count(RefreshCode::SetupBlockRead) > before)
                return true;
            QTest::qWait(100); // let an unplugged unit come back
        }
        return false;
    }

private slots:
    // Builds the chain from the unit upward. The emulator must run before its terminal path is
    // known, the port must be open before the protocol gets it, and the device must exist before
    // it can listen or be watched.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        unit = std::make_unique<unitemu::UnitEmulator>();
        QVERIFY2(unit->start(dir->filePath("unit").toStdString()), unit->lastError().c_str());
        // Entry 1 matches setPortNumber(1) below and names the emulator's pseudo-terminal. It has
        // to be set before the port is opened.
        qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(unit->slavePath()));
        port = std::make_unique<CWinSerialPort>();
        port->setPortNumber(1);
        QVERIFY(port->openPort());
        protocol = std::make_unique<CProtocol>();
        protocol->setSerialPort(port.get());
        device = std::make_unique<CRemoteDevice>();
        device->setProtocol(protocol.get());
        // The device posts through the protocol and hears how each exchange ended as its listener;
        // without this line requests would go out but no reply would reach the model.
        protocol->addListener(device.get());
        device->setCommStatus(&status);
        refreshes = std::make_unique<RefreshRecorder>(device.get());
        // The status recorder is a plain member that serves all tests, unlike the rest of the
        // chain, so texts of the test before are dropped here.
        status.clear();
    }

    void cleanup()
    {
        // The thread is stopped first, so that it no longer calls the device or uses the port
        // while these are destroyed.
        QVERIFY(protocol->shutdown(SlowMs));
        protocol->removeListener(device.get());
        // Goes before the device, because the recorder's destructor still calls removeDispWidget
        // on it.
        refreshes.reset();
        device.reset();
        protocol.reset();
        port->closePort();
        port.reset();
        unit->stop();
        unit.reset();
        // The directory holds the path the unit was started with, so it is removed after the unit.
        dir.reset();
        qunsetenv("VOXDESK_PORTS");
    }

    void connectAndDisconnect()
    {
        QCOMPARE(device->sendConnect(), 1);
        QVERIFY(unit->waitForFrames(1, SlowMs));
        const unitemu::LoggedFrame connect = unit->frames().front();
        QCOMPARE(int(connect.command), 0x02);
        QVERIFY(connect.data.empty());
        QVERIFY(connect.checksumOk);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), SlowMs);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::Connected), 1, SlowMs);
        QVERIFY(refreshes->allOnOwnThread());
        unsigned char record[StatusRecord::Size];
        device->statusRecord(record);
        // The record is filled by the connect's own reply: no further read is sent, as the frame
        // count at the end of the test confirms.
        QCOMPARE(int(record[StatusRecord::SoftwareVersion]), int(unit->statusByte(6)));
        QCOMPARE(int(record[StatusRecord::LockFlagsA]), int(unit->statusByte(0)));
        QTRY_COMPARE_WITH_TIMEOUT(status.texts(), QStringList{QStringLiteral("连机成功")}, SlowMs);

        QVERIFY(settle());
        QCOMPARE(device->sendDisconnect(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!device->isOnline(), SlowMs);
        // Polled on its own, since the text may come a moment after the state has changed.
        QTRY_COMPARE_WITH_TIMEOUT(status.texts().last(), QStringLiteral("离线"), SlowMs);
        QVERIFY(unit->waitForFrames(2, SlowMs));
        QCOMPARE(int(unit->frames().back().command), 0x03);

        // Offline: the senders are silent.
        QVERIFY(settle());
        // The senders return 1 when the message was queued and 0 when nothing was posted.
        QCOMPARE(device->sendSubParam(1, 2), 0);
        QCOMPARE(device->readSetupBlock(), 0);
        QVERIFY(settle());
        // Still only the connect and the disconnect: the two refused calls put nothing on the
        // line.
        QCOMPARE(int(unit->frames().size()), 2);
    }

    void writesReachTheUnit()
    {
        connectUnit();
        QCOMPARE(device->sendSubParam(8, 77), 1);
        QVERIFY(unit->waitForFrames(1, SlowMs));
        const unitemu::LoggedFrame frame = unit->frames().back();
        QCOMPARE(int(frame.command), 0xB0);
        // The data of a parameter write is the index followed by the value, here 8 and 77.
        QCOMPARE(hex(frame.data), hex(Bytes{8, 77}));
        QVERIFY(frame.checksumOk);
        // The emulator keeps the value under the command and the index, so 0xB0 with 8 must give
        // 77.
        QTRY_COMPARE_WITH_TIMEOUT(unit->parameter(0xB0, 8), 77, SlowMs);

        // A block write is confirmed on the status line.
        const Bytes block = pattern(33, 11);
        QCOMPARE(device->setSetupBlock(block.data()), 1);
        QTRY_COMPARE_WITH_TIMEOUT(hex(unit->setupBlock()), hex(block), SlowMs);
        QTRY_COMPARE_WITH_TIMEOUT(status.texts(), QStringList{QStringLiteral("发送成功..")}, SlowMs);
        QVERIFY(settle());
        // Neither write broadcasts a refresh; the block write is reported on the status line
        // alone.
        QVERIFY(refreshes->events.isEmpty());
        // The model learns the unit's setup only from a read.
        QVERIFY(setupOf(*device) != slice(block, 0, 30));
    }

    void reads_data()
    {
        // The number is an index into cases in reads(), and it also picks the device call and the
        // final comparison there. A new row has to be added in all of these places in the same
        // order.
        QTest::addColumn<int>("which");
        QTest::newRow("setup block") << 0;
        QTest::newRow("infrared table") << 1;
        QTest::newRow("RS-232 table") << 2;
        QTest::newRow("aux block") << 3;
        QTest::newRow("program entry") << 4;
    }
    void reads()
    {
        QFETCH(int, which);
        connectUnit();
        const Bytes name = {'M', 'y', ' ', 'p', 'r', 'o', 'g', 'r', 'a', 'm', ' ', ' ', ' ', ' ', ' '};
        // What one read must send and what it must leave behind: command and data of the request,
        // then the refresh code with its first argument, then the status texts in order.
        struct Case
        {
            int command;
            Bytes request;
            int refresh;
            int arg1;
            QStringList texts;
        };
        const QString sendOk = QStringLiteral("发送成功..");
        const Case cases[] = {
            {0xD3, {}, RefreshCode::SetupBlockRead, 0, {sendOk}},
            {0xD5, {}, RefreshCode::IrTableRead, 0, {QStringLiteral("连机中"), sendOk}},
            {0xD7, {}, RefreshCode::Rs232TableRead, 0, {sendOk}},
            {0xDB, {}, RefreshCode::AuxBlockRead, 0, {sendOk}},
            {0xF6, {7}, RefreshCode::ProgramEntryRead, 7, {}},
        };
        const Case &c = cases[which];
        // The four blocks use different seeds, so a reply stored in the wrong table would not
        // match. For example, the setup block begins with 21 and the infrared table with 22.
        unit->setSetupBlock(pattern(33, 21));
        unit->setIrTable(pattern(58, 22));
        unit->setRs232Table(pattern(64, 23));
        unit->setAuxBlock(pattern(64, 24));
        unit->setProgramName(7, name);

        const int posted = which == 0 ? device->readSetupBlock()
                         : which == 1 ? device->readIrKeyTable()
                         : which == 2 ? device->readRs232Table()
                         : which == 3 ? device->readAuxBlock()
                                      : device->readProgramEntry(7);
        QCOMPARE(posted, 1);
        QVERIFY(unit->waitForFrames(1, SlowMs));
        QCOMPARE(int(unit->frames().front().command), c.command);
        QCOMPARE(hex(unit->frames().front().data), hex(c.request));
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(c.refresh), 1, SlowMs);
        QCOMPARE(refreshes->of(c.refresh).first().arg1, c.arg1);
        QVERIFY(refreshes->allOnOwnThread());
        QVERIFY(settle());
        // Compared after settle, so that a surplus text would show up too. The program entry read
        // expects none at all.
        QCOMPARE(status.texts(), c.texts);
        QCOMPARE(int(device->dataReceivedMark()), 100);

        unsigned char table[64];
        switch (which) {
        case 0:
            QCOMPARE(hex(setupOf(*device)), hex(slice(unit->setupBlock(), 0, 30)));
            break;
        case 1:
            QCOMPARE(hex(device->irKeyTable(table), 58), hex(unit->irTable()));
            break;
        case 2:
            QCOMPARE(hex(device->rs232Table(table), 64), hex(unit->rs232Table()));
            break;
        case 3:
            for (int i = 0; i < 64; ++i)
                table[i] = device->auxByte(i);
            QCOMPARE(hex(table, 64), hex(unit->auxBlock()));
            break;
        case 4:
            // Byte 0 of a stored entry is its program number and the name starts at byte 2, hence
            // the offset in the loop below.
            QCOMPARE(int(device->programEntryByte(7, 0)), 7);
            for (int i = 0; i < 15; ++i)
                table[i] = device->programEntryByte(7, 2 + i);
            QCOMPARE(hex(table, 15), hex(name));
            break;
        }
    }

    void programReadInEightChunks()
    {
        connectUnit();
        const Bytes image = unit->program(0);
        // Bytes 510 and 511 are the last two of chunk 7 (448 + 62 and 448 + 63), so the
        // comparisons below also prove that the very end of the program arrived.
        QCOMPARE(int(image[510]), 0xA5);
        QCOMPARE(int(image[511]), 0x5A);
        QCOMPARE(device->readProgramFromDevice(0, 0), 1);
        QVERIFY(unit->waitForFrames(8, SlowMs));
        const std::vector<unitemu::LoggedFrame> frames = unit->frames();
        // One call posts eight requests, each with the program and then the chunk as data: the
        // third frame carries 0 and 2.
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(int(frames[std::size_t(c)].command), 0xF1);
            QCOMPARE(hex(frames[std::size_t(c)].data), hex(Bytes{0, std::uint8_t(c)}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::ProgramChunkRead), 8, SlowMs);
        const QVector<RefreshRecorder::Event> events = refreshes->of(RefreshCode::ProgramChunkRead);
        // The refreshes arrive in chunk order, with the program in arg1 and the chunk in arg2.
        // Chunk 3, for instance, must equal image bytes 192 to 255.
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(events[c].arg1, 0);
            QCOMPARE(events[c].arg2, c);
            QCOMPARE(hex(chunkOf(*device, 0, c)), hex(slice(image, std::size_t(c) * 64, 64)));
        }
        QVERIFY(refreshes->allOnOwnThread());
    }

    void queueDropsTheThirteenth()
    {
        connectUnit();
        // Holding the exchange lock parks the thread on its first message
        // while the queue fills behind it.
        protocol->exchangeLock().lock();
        QCOMPARE(device->setSetupBlock(pattern(33, 1).data()), 1);
        // A count of 0 shows that the thread has taken the block write off the queue, so all
        // twelve places are free when the loop starts. Without this wait the write could still
        // hold a place, and the twelfth parameter would be the one refused.
        QTRY_COMPARE_WITH_TIMEOUT(protocol->queuedCount(), 0, SlowMs);
        // The sender is told that the thirteenth was not queued.
        QList<int> results;
        for (int i = 0; i < 13; ++i)
            results << device->sendSubParam(i, 100 + i);
        QCOMPARE(protocol->queuedCount(), CProtocol::MaxQueued);
        // Released before the results are compared, because a failing QCOMPARE leaves the test at
        // once and cleanup then has to stop a thread that must not be parked on this lock.
        protocol->exchangeLock().unlock();
        QCOMPARE(results, (QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
        QVERIFY(unit->waitForFrames(13, SlowMs));
        QVERIFY(settle());
        const std::vector<unitemu::LoggedFrame> frames = unit->frames();
        // The parked block write and the twelve queued parameters make 13 frames.
        QCOMPARE(int(frames.size()), 13);
        QCOMPARE(int(frames[0].command), 0xD2);
        // Frame 0 is the block write, so parameter i sits in frame i + 1: the second frame carries
        // 0 and 100.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(hex(frames[std::size_t(i) + 1].data), hex(Bytes{std::uint8_t(i), std::uint8_t(100 + i)}));
        // Index 12 belongs to the refused call; -1 shows that the unit holds no value for it.
        QCOMPARE(unit->parameter(0xB0, 12), -1);
    }

    void stalledUnitWritesTimeOutAndTheLinkGoesOn()
    {
        connectUnit();
        unit->setStalled(true);
        // Taken before the read, as only a rise in the count tells that this read has ended.
        // finished also rises for a read that failed, which is why the refresh count is checked
        // separately.
        const std::uint32_t before = device->replyOutcome(0xD3).finished;
        QCOMPARE(device->readSetupBlock(), 1);
        // The read gives up well before the unit counts as lost.
        QTRY_VERIFY_WITH_TIMEOUT(device->replyOutcome(0xD3).finished > before, SlowMs);
        QCOMPARE(refreshes->count(RefreshCode::SetupBlockRead), 0);
        unit->setStalled(false);
        // Tries up to five times, so a first read still disturbed by the stall does not fail the
        // test.
        QVERIFY(setupReadWorks());
        QVERIFY(device->isOnline());
    }

    void readFaults_data()
    {
        QTest::addColumn<Fault>("fault");
        // Whether the unit's block must be in the model once the link has settled after a single
        // faulty answer. Where it is false the model must be left exactly as it was, not partly
        // overwritten.
        QTest::addColumn<bool>("stored");
        QTest::newRow("no reply") << Fault::NoReply << false;
        QTest::newRow("late reply") << Fault::LateReply << false;
        QTest::newRow("bad checksum") << Fault::BadChecksum << false;
        QTest::newRow("noise before") << Fault::NoiseBefore << true;
        QTest::newRow("noise between") << Fault::NoiseBetween << true;
        QTest::newRow("cut reply") << Fault::CutReply << true;
        QTest::newRow("wrong index") << Fault::WrongIndex << true;
    }
    void readFaults()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, stored);
        connectUnit();
        // The expected content for the rows that store nothing.
        const Bytes before = setupOf(*device);
        const Bytes block = pattern(33, 31);
        unit->setSetupBlock(block);
        unit->setReplyDelayMs(1000);
        // Arms the fault for one answer to command 0xD3. Elsewhere a last argument of -1 keeps it
        // on for every answer, and a command of -1 covers all commands.
        unit->setFault(fault, 0xD3, 1);
        QCOMPARE(device->readSetupBlock(), 1);
        QVERIFY(unit->waitForFrames(1, SlowMs));
        QVERIFY(settle());
        QCOMPARE(refreshes->count(RefreshCode::SetupBlockRead), stored ? 1 : 0);
        QCOMPARE(hex(setupOf(*device)), hex(stored ? slice(block, 0, 30) : before));
        // A stored read is confirmed by one text; a failed one leaves the status line silent.
        QCOMPARE(status.texts().size(), stored ? 1 : 0);
        // Must be back at 0 whichever way the read ended, or the device would go on counting an
        // exchange that is over.
        QCOMPARE(int(device->busyCount()), 0);

        // The link recovers: the next read goes through.
        unit->clearFaults();
        // The late answer is on the line before the next read, which must not
        // take it for its own.
        QTRY_COMPARE_WITH_TIMEOUT(int(unit->answersWaiting()), 0, SlowMs);
        // The model may already hold this block, so the helper looks for a new refresh and not
        // just for the right content.
        QVERIFY(setupReadWorks());
        QCOMPARE(hex(setupOf(*device)), hex(slice(block, 0, 30)));
    }

    // However a reply is garbled, no byte of it that is not the unit's data
    // reaches the model, and the exchange after it is clean.
    void replyFaultsNeverReachTheModel_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("stored");
        QTest::newRow("same reply again 60 ms later") << Fault::RepeatReply << true;
        QTest::newRow("another command's reply first") << Fault::ForeignFirst << true;
        QTest::newRow("cut reply, then the whole one") << Fault::CutThenWhole << true;
        QTest::newRow("noise with a false header") << Fault::FalseHeader << true;
        QTest::newRow("length byte one more") << Fault::WrongLength << false;
    }
    void replyFaultsNeverReachTheModel()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, stored);
        connectUnit();
        const Bytes before = setupOf(*device);
        // Setup bytes that look like a frame's own markers.
        Bytes block = pattern(33, 31);
        const Bytes markers = {0x44, 0x55, 0x66, 0x0A, 0x01, 0xD3, 0x21};
        // The markers fill bytes 4 to 10, inside the 30 that setupOf compares. Code that searched
        // a reply for a header without regard to its length would trip over them.
        std::copy(markers.begin(), markers.end(), block.begin() + 4);
        unit->setSetupBlock(block);
        const Bytes table = pattern(64, 41);
        unit->setRs232Table(table);
        unit->setRepeatDelayMs(60);
        unit->setFault(fault, 0xD3, 1);
        QCOMPARE(device->readSetupBlock(), 1);
        // Queued right behind the faulty read, so that leftovers of the first reply, such as the
        // repeat 60 ms later, meet an exchange in progress. Its table must still come out whole.
        QCOMPARE(device->readRs232Table(), 1);
        QVERIFY(unit->waitForFrames(2, SlowMs));
        QVERIFY(settle());
        // A stored block must match byte for byte, false markers included; otherwise the old
        // content must still be there.
        QCOMPARE(hex(setupOf(*device)), hex(stored ? slice(block, 0, 30) : before));
        QCOMPARE(refreshes->count(RefreshCode::SetupBlockRead), stored ? 1 : 0);
        unsigned char got[64];
        QCOMPARE(hex(device->rs232Table(got), 64), hex(table));
        QCOMPARE(refreshes->count(RefreshCode::Rs232TableRead), 1);
        QVERIFY(device->isOnline());
    }

    // A read answered with another program's or chunk's data (a late answer
    // to an earlier read) is never taken for the one asked for: it counts
    // for what it names while that is awaited, and is dropped otherwise.
    void chunkRepliesMustNameWhatWasAsked()
    {
        connectUnit();
        // Each chunk asked for is answered with the next one, all of them
        // awaited: all eight arrive, each where it belongs.
        unit->setFault(Fault::RequestIndex, 0xF1, 8);
        QCOMPARE(device->readProgramFromDevice(0, 0), 1);
        QVERIFY(unit->waitForFrames(8, SlowMs));
        QVERIFY(settle());
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 8);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(hex(chunkOf(*device, 0, c)), hex(slice(unit->program(0), std::size_t(c) * 64, 64)));
        // A read without a fault comes first. It accounts for the one entry refresh counted at the
        // end, so the misnamed answers must have added none.
        QCOMPARE(device->readProgramEntry(5), 1);
        QVERIFY(settle());
        // Entry 5 asked for, entry 6 named by every answer: nothing lands.
        unit->setFault(Fault::RequestIndex, 0xF6, -1);
        QCOMPARE(device->readProgramEntry(5), 1);
        QVERIFY(settle());
        unit->clearFaults();
        const QVector<RefreshRecorder::Event> entries = refreshes->of(RefreshCode::ProgramEntryRead);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().arg1, 5);
        // A received entry has its number in byte 0, so 6 here would mean that the answer to the
        // read of entry 5 had been stored under the name it gave. The blank is the content from
        // before any read.
        QCOMPARE(int(device->programEntryByte(6, 0)), int(' '));
        QVERIFY(device->isOnline());
    }

    // Writes of single values may have no reply; reads do. A read that
    // goes unanswered is asked again and a probe goes out; once nothing at
    // all has been heard for about two seconds the session ends as a lost
    // line would, saying the unit does not answer, and nothing more is sent.
    void silentUnitEndsTheSession()
    {
        connectUnit();
        // The connect's last reply was heard a moment before.
        QElapsedTimer silence;
        silence.start();
        // The silence began before the clock was started, so by this clock the session may end
        // that much earlier than LostAfterMs.
        constexpr qint64 HeardBeforeMs = 100;
        unit->setSilentAfter(0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(device->sendSubParam(i, 10 + i), 1);
        QVERIFY(settle());
        QVERIFY(device->isOnline());
        const std::uint32_t lost = device->lostSessions();
        QCOMPARE(device->readSetupBlock(), 1);
        // Together with the setup read this makes six requests that expect a reply, so the unit is
        // still being asked while the silence grows.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(device->readProgramEntry(i + 1), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!device->isOnline(), SlowMs);
        const qint64 ms = silence.elapsed();
        QVERIFY2(ms >= LineSilence::LostAfterMs - HeardBeforeMs && ms <= 3000, qPrintable(QString::number(ms)));
        QCOMPARE(device->lostSessions(), lost + 1);
        // The refresh crosses from the protocol thread queued, after the state.
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::LineLost), 1, 1000);
        QCOMPARE(refreshes->of(RefreshCode::LineLost).first().arg1, int(LineLossReason::UnitSilent));
        QTRY_VERIFY_WITH_TIMEOUT(status.texts().contains(QStringLiteral("离线")), 1000);
        QVERIFY(settle());
        const std::vector<unitemu::LoggedFrame> frames = unit->frames();
        // The probe is the frame with command 0x00; the session must not end without one having
        // been sent.
        QVERIFY(std::any_of(frames.begin(), frames.end(), [](const unitemu::LoggedFrame &f) { return f.command == 0x00; }));
        // Leaves time for a stray request to appear; the frame count must be the same afterwards.
        QTest::qWait(300);
        QCOMPARE(unit->frames().size(), frames.size());
        // The port is still there: the unit's silence ended the session, not an unplugged line.
        QVERIFY(!port->isLost());
    }

    // The user's disconnect at a unit that no longer answers, with a full
    // queue: offline at once, and the disconnect request goes out next
    // instead of behind every queued edit.
    void disconnectAtOnceDropsTheQueue()
    {
        connectUnit();
        unit->setSilentAfter(0);
        int queued = 0;
        for (int i = 0; i < 20; ++i)
            queued += device->sendSubParam(i, 100 + i);
        // Twenty edits are more than the queue holds. How many are accepted is not fixed, since
        // the thread may take one off while the loop runs and so free a place for another.
        QVERIFY(queued >= CProtocol::MaxQueued);
        QVERIFY(device->disconnectAtOnce());
        QVERIFY(!device->isOnline());
        // At most the disconnect request itself may still be waiting.
        QVERIFY(protocol->queuedCount() <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(!unit->frames().empty() && unit->frames().back().command == 0x03, SlowMs);
        QVERIFY(settle());
        const std::vector<unitemu::LoggedFrame> frames = unit->frames();
        // One edit may have been on its way already when the queue was dropped; with the
        // disconnect that makes two frames at most.
        QVERIFY2(frames.size() <= 2, qPrintable(QString::number(frames.size())));
        QCOMPARE(int(frames.back().command), 0x03);
        QCOMPARE(status.texts().last(), QStringLiteral("离线"));
        // Going offline at the user's wish is not announced as a lost line.
        QCOMPARE(refreshes->count(RefreshCode::LineLost), 0);
    }

    void connectFaults_data()
    {
        QTest::addColumn<Fault>("fault");
        // The state expected after a single connect call, once the link has settled.
        QTest::addColumn<bool>("online");
        QTest::newRow("no reply") << Fault::NoReply << false;
        QTest::newRow("bad checksum") << Fault::BadChecksum << false;
        QTest::newRow("cut reply") << Fault::CutReply << true;
        QTest::newRow("noise before") << Fault::NoiseBefore << true;
    }
    void connectFaults()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, online);
        unit->setFault(fault, 0x02, 1);
        // connectUnit cannot be used here, because it insists that the device comes online.
        QCOMPARE(device->sendConnect(), 1);
        QVERIFY(unit->waitForFrames(1, SlowMs));
        QVERIFY(settle());
        QCOMPARE(bool(device->isOnline()), online);
        QCOMPARE(refreshes->count(RefreshCode::Connected), online ? 1 : 0);
        // A connect that fails leaves no text at all, so the status line is empty exactly in the
        // offline rows.
        QCOMPARE(status.texts().isEmpty(), !online);
    }

    void disconnectFaultsStillGoOffline_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("no reply") << Fault::NoReply;
        QTest::newRow("cut reply") << Fault::CutReply;
        QTest::newRow("hang-up") << Fault::HangUp;
    }
    void disconnectFaultsStillGoOffline()
    {
        QFETCH(Fault, fault);
        connectUnit();
        unit->setFault(fault, 0x03, 1);
        QCOMPARE(device->sendDisconnect(), 1);
        QVERIFY(settle());
        // The device goes offline whether or not a whole answer to the disconnect arrives.
        QVERIFY(!device->isOnline());
        // Exactly one text, for the hang-up as well: losing the port during the disconnect must
        // not report the end of the session twice.
        QCOMPARE(status.texts(), QStringList{QStringLiteral("离线")});
    }

    void wrongIndexesNeverReachTheModel()
    {
        connectUnit();
        // Chunk 0 serves as the reference for all eight below, which relies on the chunks of a
        // program not yet read being alike.
        const Bytes untouched = chunkOf(*device, 2, 0);
        // Set for every command and every answer, so that asking again fares no better than the
        // first request.
        unit->setFault(Fault::WrongIndex, -1, -1);
        QCOMPARE(device->readProgramFromDevice(2, 0), 1);
        QCOMPARE(device->readProgramEntry(3), 1);
        QCOMPARE(device->sendLogoBlock(0, pattern(64, 1).data()), 1);
        // Eight chunk reads, one entry read and one logo block make the ten frames.
        QVERIFY(unit->waitForFrames(10, SlowMs));
        QVERIFY(settle());
        QVERIFY(refreshes->events.isEmpty());
        for (int c = 0; c < 8; ++c)
            QCOMPARE(hex(chunkOf(*device, 2, c)), hex(untouched));
        QCOMPARE(int(device->programEntryByte(3, 0)), int(' '));

        unit->clearFaults();
        // The same write with a proper answer does bring its refresh, which shows that the index
        // alone held it back above.
        QCOMPARE(device->sendLogoBlock(0, pattern(64, 1).data()), 1);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::LogoBlockWritten), 1, SlowMs);
        QCOMPARE(refreshes->of(RefreshCode::LogoBlockWritten).first().arg1, 0);
    }

    // A garbled chunk answer (a whole frame naming a chunk no read could ask
    // for) counts as lost for that chunk: the chunk is asked for again at
    // once and the read completes, each chunk where it belongs.
    void garbledChunkAnswerIsAskedAgain()
    {
        connectUnit();
        unit->setFault(Fault::WrongIndex, 0xF1, 1);
        QCOMPARE(device->readProgramFromDevice(2, 0), 1);
        // Waits for the refreshes and not for the frames, as the frame count depends on when the
        // garbled chunk is asked for again.
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::ProgramChunkRead), 8, SlowMs);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(hex(chunkOf(*device, 2, c)), hex(slice(unit->program(2), std::size_t(c) * 64, 64)));
        QVERIFY(settle());
        const auto frames = unit->frames();
        const auto reads = std::count_if(frames.begin(), frames.end(),
                                         [](const unitemu::LoggedFrame &f) { return f.command == 0xF1; });
        // Eight chunks and one repeat for the garbled answer. More would mean that chunks already
        // received were read again.
        QCOMPARE(int(reads), 9);
        QVERIFY(device->isOnline());
    }

    void cutProgramReadKeepsTheOldCopy()
    {
        connectUnit();
        // Stands for all eight chunks of the program, which are alike before the first read.
        const Bytes untouched = chunkOf(*device, 0, 3);
        // Chunk 3 never arrives, however often it is asked for.
        unit->setUnreadableChunks({3});
        QCOMPARE(device->readProgramFromDevice(0, 0), 1);
        QVERIFY(unit->waitForFrames(8, SlowMs));
        QVERIFY(settle());
        // The seven readable chunks are neither announced nor stored: a program replaces the old
        // copy whole or not at all, so the model cannot end up with a mix of two versions.
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(hex(chunkOf(*device, 0, c)), hex(untouched));
        unit->setUnreadableChunks({});

        QCOMPARE(device->readProgramFromDevice(0, 0), 1);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes->count(RefreshCode::ProgramChunkRead), 8, SlowMs);
        // Chunk 7 starts at byte 7 * 64 = 448, so the end of the program is in place after the
        // second read.
        QCOMPARE(hex(chunkOf(*device, 0, 7)), hex(slice(unit->program(0), 448, 64)));
    }

    // However the unit's port goes away, the session ends as after a
    // disconnect: offline, lock flags cleared, told once; nothing more is
    // sent, not even to a unit that comes back by itself.
    void unplugEndsTheSession_data()
    {
        QTest::addColumn<Unplug>("how");
        QTest::newRow("while idle") << Unplug::Idle;
        QTest::newRow("while writing") << Unplug::Writing;
        QTest::newRow("during a program read") << Unplug::DuringRead;
        QTest::newRow("hang-up in a read, unit back") << Unplug::HangUpInRead;
    }
    void unplugEndsTheSession()
    {
        QFETCH(Unplug, how);
        connectUnit();
        // Nonzero flags are put in by hand, so the zeros checked later prove that they were
        // cleared and not merely unset from the start.
        device->setStatusByte(StatusRecord::LockFlagsA, 0x12);
        device->setStatusByte(StatusRecord::LockFlagsB, 0x34);
        const Bytes untouched = chunkOf(*device, 0, 0);
        status.clear();
        switch (how) {
        case Unplug::Idle:
            unit->stop();
            break;
        case Unplug::Writing:
            unit->stop();
            // The unit is already gone here, yet the call returns 1: the device still counts as
            // online, and the loss shows only when the message is written.
            QCOMPARE(device->sendSubParam(1, 2), 1);
            break;
        case Unplug::DuringRead:
            // Late answers keep the read unfinished, and the wait for the first frame makes sure
            // that the stop falls inside it.
            unit->setFault(Fault::LateReply, 0xF1, -1);
            QCOMPARE(device->readProgramFromDevice(0, 0), 1);
            QVERIFY(unit->waitForFrames(1, SlowMs));
            unit->stop();
            break;
        case Unplug::HangUpInRead:
            unit->setHangUpMs(100);
            unit->setFault(Fault::HangUp, 0xF1, 1);
            QCOMPARE(device->readProgramFromDevice(0, 0), 1);
            break;
        }
        // The line is checked on each poll, because an idle link has no exchange that would notice
        // the loss. The comma expression then yields the online state.
        QTRY_VERIFY_WITH_TIMEOUT((protocol->watchLine(), !device->isOnline()), SlowMs);
        QVERIFY(settle());
        QCOMPARE(refreshes->count(RefreshCode::LineLost), 1);
        // connectUnit cleared the earlier refreshes, so this one was sent after the connect: the
        // loss is broadcast under this code as well as under LineLost.
        QVERIFY(refreshes->count(RefreshCode::Connected) >= 1);
        unsigned char statusBuffer[StatusRecord::Size] = {};
        QCOMPARE(int(device->statusRecord(statusBuffer)[StatusRecord::LockFlagsA]), 0);
        QCOMPARE(int(statusBuffer[StatusRecord::LockFlagsB]), 0);
        QVERIFY(status.texts().contains(QStringLiteral("离线")));
        // An interrupted program read announces no chunk, and the old copy stays as it was.
        QCOMPARE(refreshes->count(RefreshCode::ProgramChunkRead), 0);
        QCOMPARE(hex(chunkOf(*device, 0, 0)), hex(untouched));
        // Here the port itself is marked lost, unlike with a unit that merely stops answering.
        QVERIFY(port->isLost());

        if (how == Unplug::HangUpInRead) {
            // A path that is no longer empty means that the unit is back. Its log is emptied then,
            // so any frame found at the end was sent after the loss.
            QTRY_VERIFY_WITH_TIMEOUT(!unit->ptyPath().empty(), SlowMs);
            unit->clearFrames();
        }
        QCOMPARE(device->readSetupBlock(), 0);
        // Unlike the read above, a disconnect is accepted while offline. It must neither report
        // the loss a second time nor reach the unit that came back.
        QCOMPARE(device->sendDisconnect(), 1);
        QVERIFY(settle());
        QCOMPARE(refreshes->count(RefreshCode::LineLost), 1);
        if (how == Unplug::HangUpInRead)
            QVERIFY(unit->frames().empty());
    }
};

QTEST_GUILESS_MAIN(ProxyLink)
#include "tst_proxy_link.moc"
