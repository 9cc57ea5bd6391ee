// The link against the unit emulator, an implementation of the far end that
// shares no code with ours: search, reads over the main link, line faults
// and a unit pulled in the middle of a read.
#include "CDeviceSearcher.h"
#include "CProtocol.h"
#include "CWinSerialPort.h"
#include "DeviceMessage.h"
#include "IProtocolEvent.h"
#include "UnitEmulator.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

using unitemu::Fault;
using unitemu::UnitEmulator;
using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Fault)

namespace {

// Keeps every finished message for the test to look at.
class Inbox : public IProtocolEvent
{
public:
    void onProtocolEvent(std::unique_ptr<DeviceMessage> &m) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_done.push_back(std::move(m));
        m_arrived.notify_all();
    }
    void onLineLost() override { ++lineLost; }
    std::atomic<int> lineLost{0};
    // The n-th finished message (from 0), waiting up to timeoutMs for it.
    const DeviceMessage *at(std::size_t n, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_done.size() > n; });
        return m_done.size() > n ? m_done[n].get() : nullptr;
    }

private:
    // Protects m_done: filled on the protocol thread.
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::unique_ptr<DeviceMessage>> m_done;
};

std::unique_ptr<DeviceMessage> request(std::uint8_t command, Bytes data, std::uint8_t replyLength, std::uint32_t waitMs)
{
    return DeviceMessage::create(command, 1, data.data(), data.size(), replyLength, waitMs, 2);
}

Bytes reply(const DeviceMessage &m, std::size_t n)
{
    return Bytes(m.replyData.begin(), m.replyData.begin() + std::ptrdiff_t(n));
}

// The main link: a port on COM7 and its protocol, as the application wires them.
struct Link
{
    explicit Link(const std::string &path)
    {
        qputenv("VOXDESK_PORTS", QByteArray("7=") + QByteArray::fromStdString(path));
        port.setPortNumber(7);
        opened = port.openPort();
        protocol.setSerialPort(&port);
        protocol.addListener(&inbox);
    }
    ~Link() { protocol.shutdown(5000); }

    CWinSerialPort port;
    CProtocol protocol;
    Inbox inbox;
    bool opened = false;
};

} // namespace

class TestLinkEmulator : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("VOXDESK_PORTS"); }

    void searchFindsTheUnitOnTheSecondPort()
    {
        UnitEmulator mute, unit;
        QVERIFY(mute.start());
        QVERIFY(unit.start());
        mute.setFault(Fault::NoReply, 0x01);
        qputenv("VOXDESK_PORTS", QString::fromStdString("3=" + mute.slavePath() + ",5=" + unit.slavePath()).toLocal8Bit());
        CDeviceSearcher searcher;
        QVERIFY(searcher.startSearch());
        QVERIFY(unit.waitForFrames(1, 10000));
        QTRY_VERIFY(!searcher.protocol()->isBusy());
        QCOMPARE(searcher.currentPortNumber(), 5);
        QCOMPARE(mute.frames().size(), std::size_t(1));
        QCOMPARE(int(mute.frames().front().command), 0x01);
        QVERIFY(mute.frames().front().checksumOk);
        QCOMPARE(unit.frames().size(), std::size_t(1));
    }

    void readsOverTheMainLink()
    {
        UnitEmulator unit;
        QVERIFY(unit.start());
        Link link(unit.slavePath());
        QVERIFY(link.opened);
        link.protocol.postMessage(request(0x02, {}, 8, 300));
        link.protocol.postMessage(request(0xD3, {}, 33, 300));
        link.protocol.postMessage(request(0xD7, {}, 64, 300));
        for (std::uint8_t chunk = 0; chunk < 8; ++chunk)
            link.protocol.postMessage(request(0xF1, {1, chunk}, 66, 200));

        const DeviceMessage *connect = link.inbox.at(0);
        QVERIFY(connect && connect->isComplete());
        QCOMPARE(int(connect->replyData[6]), int(unit.statusByte(6)));
        const DeviceMessage *setup = link.inbox.at(1);
        QVERIFY(setup && setup->isComplete());
        QCOMPARE(reply(*setup, 33), unit.setupBlock());
        const DeviceMessage *rs232 = link.inbox.at(2);
        QVERIFY(rs232 && rs232->isComplete());
        QCOMPARE(reply(*rs232, 64), unit.rs232Table());
        Bytes image;
        for (std::size_t chunk = 0; chunk < 8; ++chunk) {
            const DeviceMessage *m = link.inbox.at(3 + chunk);
            QVERIFY(m && m->isComplete());
            QCOMPARE(int(m->replyData[1]), int(chunk));
            image.insert(image.end(), m->replyData.begin() + 2, m->replyData.begin() + 66);
        }
        QCOMPARE(image, unit.program(1));
        QTRY_VERIFY(!link.protocol.isBusy());
    }

    void faultsOnTheLine_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<bool>("complete");
        QTest::newRow("noise before") << Fault::NoiseBefore << 0xD3 << 33 << true;
        QTest::newRow("noise after") << Fault::NoiseBetween << 0xD3 << 33 << true;
        QTest::newRow("bad checksum") << Fault::BadChecksum << 0xD3 << 33 << false;
        QTest::newRow("no reply") << Fault::NoReply << 0xD5 << 58 << false;
        QTest::newRow("cut reply, long wait") << Fault::CutReply << 0xD3 << 33 << true;
        QTest::newRow("cut reply, probe") << Fault::CutReply << 0x01 << 0 << false;
    }
    void faultsOnTheLine()
    {
        QFETCH(Fault, fault);
        QFETCH(int, command);
        QFETCH(int, replyLength);
        QFETCH(bool, complete);
        UnitEmulator unit;
        QVERIFY(unit.start());
        unit.setFault(fault, command, 1);
        Link link(unit.slavePath());
        QVERIFY(link.opened);
        link.protocol.postMessage(request(std::uint8_t(command), {}, std::uint8_t(replyLength), command == 1 ? 120 : 300));
        // The next exchange is not disturbed by what the fault left behind.
        link.protocol.postMessage(request(0xD3, {}, 33, 300));
        const DeviceMessage *first = link.inbox.at(0);
        QVERIFY(first);
        QCOMPARE(first->isComplete(), complete);
        const DeviceMessage *second = link.inbox.at(1);
        QVERIFY(second && second->isComplete());
        QCOMPARE(reply(*second, 33), unit.setupBlock());
        QVERIFY(link.port.isOpen());
    }

    // Pulled while the reply comes in, plugged in again a little later: the
    // loss is told once, nothing goes to the unit that came back until the
    // port is opened again by whoever connects.
    void unitPulledDuringARead()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("unit").toStdString();
        UnitEmulator unit;
        QVERIFY(unit.start(path));
        unit.setHangUpMs(300);
        unit.setFault(Fault::HangUp, 0xD3, 1);
        Link link(path);
        QVERIFY(link.opened);
        link.protocol.postMessage(request(0xD3, {}, 33, 300));
        const DeviceMessage *cut = link.inbox.at(0);
        QVERIFY(cut);
        QCOMPARE(int(cut->error), 1);
        QVERIFY(link.port.isLost());
        QCOMPARE(link.inbox.lineLost.load(), 1);
        QTRY_VERIFY(link.protocol.isFinished()); // asleep, not spinning on a dead line

        // Back again: still nothing is written to it.
        QTRY_VERIFY(!unit.ptyPath().empty());
        unit.clearFrames();
        QVERIFY(link.protocol.postMessage(request(0xD3, {}, 33, 100)));
        const DeviceMessage *refused = link.inbox.at(1);
        QVERIFY(refused);
        QCOMPARE(int(refused->error), 1);
        QVERIFY(!link.port.isOpen());
        QCOMPARE(link.inbox.lineLost.load(), 1);

        // Connecting again opens the port anew and the link works.
        {
            QMutexLocker hold(&link.protocol.exchangeLock());
            link.port.closePort();
            QVERIFY(link.port.openPort());
        }
        QVERIFY(link.protocol.postMessage(request(0xD3, {}, 33, 300)));
        const DeviceMessage *again = link.inbox.at(2);
        QVERIFY(again);
        QVERIFY(again->isComplete());
        QCOMPARE(unit.frames().size(), std::size_t(1));
    }

    // The pseudo-terminal goes away while the link idles: looking at the
    // line on the idle ticks notices it within a fraction of a second, once.
    void unitPulledWhileIdle()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("unit").toStdString();
        UnitEmulator unit;
        QVERIFY(unit.start(path));
        Link link(path);
        QVERIFY(link.opened);
        link.protocol.watchLine();
        QCOMPARE(link.inbox.lineLost.load(), 0);
        unit.stop();
        QTRY_VERIFY_WITH_TIMEOUT((link.protocol.watchLine(), link.port.isLost()), 1000);
        QCOMPARE(link.inbox.lineLost.load(), 1);
        link.protocol.watchLine();
        QCOMPARE(link.inbox.lineLost.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLinkEmulator)
#include "tst_linkemulator.moc"
