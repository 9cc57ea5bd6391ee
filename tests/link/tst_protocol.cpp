// The protocol thread: queue limit, posting order, start and end of the
// thread, ownership of messages, unplugging, shutdown.
#include "Frames.h"
#include "PtyPeer.h"
#include "CProtocol.h"
#include "CWinSerialPort.h"
#include "DeviceMessage.h"
#include "IProtocolEvent.h"

#include <QMutex>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <numeric>

namespace {

// Records the finished messages it is handed; takes them over when told to.
class Recorder : public IProtocolEvent
{
public:
    // A recorder that does not consume leaves the message in the pointer for the next listener.
    explicit Recorder(bool consumes = true) : m_consumes(consumes) {}

    void onProtocolEvent(std::unique_ptr<DeviceMessage> &m) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // An empty pointer means that a listener called earlier has taken the message over.
        if (!m) {
            ++m_empty;
            return;
        }
        m_tags.push_back(m->data[0]);
        m_errors.push_back(m->error);
        // Runs before the message is released and with m_lock held, so it must not call this
        // recorder's own counters; that would lock the same mutex twice.
        if (then)
            then(*m);
        if (m_consumes)
            m.reset();
        m_arrived.notify_all();
    }
    // Bounded wait for the n-th message, without the coarse steps of QTRY.
    bool waitForCount(int n, int timeoutMs = 5000)
    {
        // The predicate also covers a message that arrived before the wait began. False means the
        // time ran out.
        std::unique_lock<std::mutex> lock(m_lock);
        return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return int(m_tags.size()) >= n; });
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return int(m_tags.size());
    }
    std::vector<int> tags() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_tags;
    }
    std::vector<int> errors() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_errors;
    }
    int empty() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_empty;
    }

    // Called on the protocol thread. It is not protected by the lock, so set it before the first
    // message is posted.
    std::function<void(DeviceMessage &)> then;

private:
    bool m_consumes;
    // Protects the records: written on the protocol thread, read by the test.
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<int> m_tags;
    std::vector<int> m_errors;
    int m_empty = 0;
};

// A protocol on a real serial port whose other end is a pty peer running
// `script`; COM n names the peer while the line lives.
struct PeerLine
{
    // The environment variable has to name the peer before openPort(), which finds the device for
    // COM n through it.
    explicit PeerLine(PtyPeer::Script script, int n = 4) : peer(std::move(script))
    {
        qputenv("VOXDESK_PORTS", QByteArray::number(n) + '=' + peer.slavePath().toLocal8Bit());
        port.setPortNumber(n);
        opened = port.openPort();
        protocol.setSerialPort(&port);
        protocol.addListener(&recorder);
    }
    ~PeerLine() { qunsetenv("VOXDESK_PORTS"); }

    PtyPeer peer;
    CWinSerialPort port;
    Recorder recorder;
    // Declared last: its thread ends before the port and the listener go.
    CProtocol protocol;
    bool opened = false;
};

// A peer that reads requests and never answers, so an exchange stays in its wait.
std::vector<std::uint8_t> silent(std::uint8_t, const std::vector<std::uint8_t> &)
{
    return {};
}

// The tag travels as the first data byte, by which the recorder tells messages apart. It has to
// stay below 256 to come back unchanged.
std::unique_ptr<DeviceMessage> tagged(int tag, std::uint8_t command = 0x70, std::uint32_t waitMs = 100,
                                      std::uint8_t replyLength = 0)
{
    const std::uint8_t data[2] = {std::uint8_t(tag), 0};
    return DeviceMessage::create(command, 1, data, 2, replyLength, waitMs, 2);
}

} // namespace

// Messages are posted from the test's thread and delivered on the protocol's own thread, so
// results are awaited with bounded waits. The thread ends when it has nothing left to do and a
// later post starts it again, which is why many tests finish by waiting for isFinished().
class TestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void thirteenthMessageIsDropped()
    {
        CProtocol protocol; // no port: every exchange fails at once
        Recorder recorder;
        protocol.addListener(&recorder);
        {
            // With the lock held the thread takes message 0 and then blocks, so the queue fills
            // without anything being drained from it.
            QMutexLocker hold(&protocol.exchangeLock());
            protocol.postMessage(tagged(0));
            QTRY_COMPARE(protocol.queuedCount(), 0); // taken, waiting for the lock
            for (int i = 1; i <= CProtocol::MaxQueued; ++i)
                protocol.postMessage(tagged(i));
            QCOMPARE(protocol.queuedCount(), 12);
            // Twelve are waiting, so this one is dropped. Tags 0 to 12 are delivered, which is the
            // one already taken plus the twelve queued.
            protocol.postMessage(tagged(13));
            QCOMPARE(protocol.queuedCount(), 12);
        }
        QTRY_VERIFY(!protocol.isBusy());
        std::vector<int> expected(13);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(recorder.tags(), expected);
        QCOMPARE(recorder.errors(), std::vector<int>(13, 1));
        QTRY_VERIFY(protocol.isFinished());
    }

    // Each post lands while the thread may be deciding to end.
    void everyPostIsExchanged()
    {
        CProtocol protocol;
        Recorder recorder;
        protocol.addListener(&recorder);
        for (int i = 0; i < 200; ++i) {
            // The post follows right on the delivery of the previous message, just when the thread
            // finds its queue empty. A post lost in that gap would make the wait below time out.
            protocol.postMessage(tagged(i));
            QVERIFY(recorder.waitForCount(i + 1));
            QCOMPARE(recorder.count(), i + 1);
        }
        QTRY_VERIFY(protocol.isFinished());
    }

    void listenerMayPostTheNextMessage()
    {
        CProtocol protocol;
        Recorder recorder;
        // Posts from inside the delivery, on the protocol thread. Tags 0 to 4 each post a
        // successor, which makes six messages in all.
        recorder.then = [&](DeviceMessage &m) {
            if (m.data[0] < 5)
                protocol.postMessage(tagged(m.data[0] + 1));
        };
        protocol.addListener(&recorder);
        protocol.postMessage(tagged(0));
        QTRY_COMPARE(recorder.count(), 6);
        QTRY_VERIFY(!protocol.isBusy());
    }

    void messageGoesFromListenerToListener()
    {
        CProtocol protocol;
        // Listeners are called in the order they were added: the watcher leaves the message, the
        // consumer takes it, and the late one is still called, with an empty pointer.
        Recorder watcher(false), consumer(true), late(true);
        protocol.addListener(&watcher);
        protocol.addListener(&consumer);
        protocol.addListener(&late);
        protocol.postMessage(tagged(7));
        QTRY_VERIFY(!protocol.isBusy());
        QCOMPARE(watcher.tags(), std::vector<int> {7});
        QCOMPARE(consumer.tags(), std::vector<int> {7});
        QCOMPARE(late.count(), 0);
        QCOMPARE(late.empty(), 1);
    }

    void unleftMessagesAreFreed()
    {
        CProtocol protocol;
        Recorder watcher(false); // nobody consumes: the protocol frees them
        protocol.addListener(&watcher);
        for (int i = 0; i < 3; ++i)
            protocol.postMessage(tagged(i));
        QTRY_VERIFY(!protocol.isBusy());
        QCOMPARE(watcher.count(), 3);
    }

    void unplugDuringARead()
    {
        PeerLine line(silent);
        QVERIFY(line.peer.isValid());
        QVERIFY(line.opened);
        // The names bind by position, so they must follow the order in which PeerLine declares its
        // members.
        auto &[peer, port, recorder, protocol, opened] = line;

        protocol.postMessage(tagged(1, 0xD3, 500, 33));
        // Waits until the peer has the request, so that the unplugging falls into the wait for the
        // reply and not before the write.
        QTRY_COMPARE(int(peer.commandsSeen().size()), 1);
        peer.unplug();
        qputenv("VOXDESK_PORTS", "4=/nonexistent/pts"); // its pty number may be reused by others
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 1, 10000);
        QCOMPARE(recorder.errors(), std::vector<int> {1});
        QTRY_VERIFY(protocol.isFinished()); // asleep again, not spinning

        // A post to the lost port wakes the thread again, fails with error 1 and does not open the
        // port.
        protocol.postMessage(tagged(2, 0x70));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.count(), 2, 10000);
        QCOMPARE(recorder.errors(), (std::vector<int> {1, 1}));
        QTRY_VERIFY(protocol.isFinished());
        QVERIFY(!port.isOpen());
        qunsetenv("VOXDESK_PORTS");
    }

    void shutdownEndsALongWait()
    {
        PeerLine line(silent);
        QVERIFY(line.opened);
        auto &[peer, port, recorder, protocol, opened] = line;
        protocol.postMessage(tagged(1, 0xF3, 3500));
        for (int i = 2; i < 6; ++i)
            protocol.postMessage(tagged(i));
        QTRY_COMPARE(int(peer.commandsSeen().size()), 1);
        // The limit of 3000 ms is shorter than the 3500 ms wait in progress, so shutdown has to
        // break off the wait to succeed.
        QVERIFY(protocol.shutdown(3000));
        QVERIFY(protocol.isFinished());
        // Neither the message that was cut short nor the four still queued are handed to the
        // listener.
        QCOMPARE(recorder.count(), 0); // nothing runs after shutdown
        // After shutdown a post is discarded: it is not queued and does not start the thread
        // again.
        protocol.postMessage(tagged(9));
        QCOMPARE(protocol.queuedCount(), 0);
        QVERIFY(!protocol.isRunning());
        qunsetenv("VOXDESK_PORTS");
    }

    void exchangeOverALine()
    {
        const std::vector<std::uint8_t> status {0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x0A, 0x05};
        PeerLine line(
            [&](std::uint8_t command, const std::vector<std::uint8_t> &) {
                return command == 0x02 ? replyFrame(0x02, status) : std::vector<std::uint8_t> {};
            },
            9);
        QVERIFY(line.opened);
        auto &[peer, port, recorder, protocol, opened] = line;
        std::vector<std::uint8_t> got;
        // The recorder's lock is held while this runs, so count() cannot show 1 until got has been
        // filled.
        recorder.then = [&](DeviceMessage &m) {
            if (m.isComplete())
                got.assign(m.replyData.begin(), m.replyData.begin() + 8);
        };
        protocol.postMessage(tagged(0, 0x02, 300, 8));
        QTRY_COMPARE(recorder.count(), 1);
        QCOMPARE(recorder.errors(), std::vector<int> {0});
        QTRY_VERIFY(!protocol.isBusy());
        QCOMPARE(got, status);
        qunsetenv("VOXDESK_PORTS");
    }
};

// Creates a QCoreApplication without a GUI, which the QTRY macros use to process events while they
// wait.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
