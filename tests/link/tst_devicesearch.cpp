// The device search over two mapped pseudo-terminals.
#include "Frames.h"
#include "PtyPeer.h"
#include "CDeviceSearcher.h"
#include "CProtocol.h"
#include "CWinSerialPort.h"
#include "ICommStatus.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

class StatusLog : public ICommStatus
{
public:
    void showStatusText(const QString &text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_texts.append(text);
    }
    QStringList texts() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_texts;
    }

private:
    // Protects m_texts: written on the searcher's thread.
    mutable std::mutex m_lock;
    QStringList m_texts;
};

enum class Unit { Silent, Answers, AnswersOther, BadChecksum, Vanishes };

std::unique_ptr<PtyPeer> makePeer(Unit kind)
{
    return std::make_unique<PtyPeer>([kind](std::uint8_t command, const std::vector<std::uint8_t> &) {
        std::vector<std::uint8_t> reply;
        if (command != 0x01)
            return reply;
        switch (kind) {
        case Unit::Answers:
            reply = replyFrame(0x01, {});
            break;
        case Unit::AnswersOther:
            reply = replyFrame(0x5A, {});
            break;
        case Unit::BadChecksum:
            reply = replyFrame(0x01, {});
            reply[7] ^= 0x10;
            break;
        default:
            break;
        }
        return reply;
    });
}

} // namespace

Q_DECLARE_METATYPE(Unit)

class TestDeviceSearch : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_found = false; }
    void cleanup() { qunsetenv("VOXDESK_PORTS"); }

    void walk_data()
    {
        QTest::addColumn<Unit>("first");
        QTest::addColumn<Unit>("second");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("current");
        const QString probe3 = "查找设备在COM3", probe5 = "查找设备在COM5";
        QTest::newRow("second answers") << Unit::Silent << Unit::Answers
                                        << QStringList {probe3, probe5, "发现设备在COM5."} << true << 5;
        QTest::newRow("first answers") << Unit::Answers << Unit::Silent << QStringList {probe3, "发现设备在COM3."} << true
                                       << 3;
        // An answer to another command is noise, not the unit answering the probe.
        QTest::newRow("other reply command is noise") << Unit::AnswersOther << Unit::Silent
                                                      << QStringList {probe3, probe5, "没有发现设备."} << false << 0;
        QTest::newRow("nobody answers") << Unit::Silent << Unit::BadChecksum
                                        << QStringList {probe3, probe5, "没有发现设备."} << false << 0;
        // The second port goes away after the enumeration: the walk stops silently.
        QTest::newRow("port vanishes") << Unit::Silent << Unit::Vanishes << QStringList {probe3} << false << 5;
    }
    void walk()
    {
        QFETCH(Unit, first);
        QFETCH(Unit, second);
        QFETCH(QStringList, texts);
        QFETCH(bool, found);
        QFETCH(int, current);

        auto three = makePeer(first), five = makePeer(second);
        // COM5 goes through a link of our own, so that it can vanish during the
        // walk without touching the environment the search thread reads.
        QTemporaryDir dir;
        const QString fiveLink = dir.filePath("com5");
        QVERIFY(QFile::link(five->slavePath(), fiveLink));
        qputenv("VOXDESK_PORTS", QString("3=%1,5=%2").arg(three->slavePath(), fiveLink).toLocal8Bit());
        CDeviceSearcher searcher(nullptr, [this] { m_found = true; });
        StatusLog log;
        searcher.setStatusSink(&log);
        QCOMPARE(searcher.foundPorts().ports(), (QVector<int> {3, 5}));
        QCOMPARE(searcher.port()->portNumber(), 100);
        QVERIFY(!searcher.port()->isOpen());

        // Start as the flows do; the search enumerates again first.
        QVERIFY(searcher.startSearch());
        if (second == Unit::Vanishes) {
            // Gone for good: its pty number may be handed to someone else,
            // but the link no longer leads there.
            five->unplug();
            QVERIFY(QFile::remove(fiveLink));
        }
        QTRY_COMPARE_WITH_TIMEOUT(log.texts(), texts, 10000);
        QTRY_VERIFY(!searcher.protocol()->isBusy());
        QCOMPARE(log.texts(), texts);
        QCOMPARE(m_found.load(), found);
        QCOMPARE(searcher.currentPortNumber(), current);
        QVERIFY(!searcher.port()->isOpen()); // free for the main port

        // The port that answered is ours to open for the main link.
        if (found) {
            CWinSerialPort main;
            main.setPortNumber(searcher.currentPortNumber());
            QVERIFY(main.openPort());
        }
    }

    void noPortNoProbe()
    {
        qputenv("VOXDESK_PORTS", "");
        CDeviceSearcher searcher;
        StatusLog log;
        searcher.setStatusSink(&log);
        QVERIFY(searcher.foundPorts().ports().isEmpty());
        QVERIFY(!searcher.startSearch());
        QVERIFY(log.texts().isEmpty());
        QVERIFY(!searcher.protocol()->isBusy());
    }

    void laterPortsAreAppended()
    {
        auto five = makePeer(Unit::Silent);
        qputenv("VOXDESK_PORTS", QByteArray("5=") + five->slavePath().toLocal8Bit());
        CDeviceSearcher searcher;
        QCOMPARE(searcher.foundPorts().ports(), QVector<int> {5});
        auto two = makePeer(Unit::Silent);
        qputenv("VOXDESK_PORTS", QString("2=%1,5=%2").arg(two->slavePath(), five->slavePath()).toLocal8Bit());
        searcher.enumeratePorts();
        QCOMPARE(searcher.foundPorts().ports(), (QVector<int> {5, 2}));
        five->unplug();
        qputenv("VOXDESK_PORTS", QString("2=%1,5=/nonexistent/pts").arg(two->slavePath()).toLocal8Bit());
        searcher.enumeratePorts();
        QCOMPARE(searcher.foundPorts().ports(), QVector<int> {2});
        QCOMPARE(searcher.foundPorts().next(2), 0);
        QCOMPARE(searcher.foundPorts().next(7), 0);
    }

    // A probe that no longer belongs to the list ends the search.
    void currentPortNotListed()
    {
        auto three = makePeer(Unit::Silent);
        qputenv("VOXDESK_PORTS", QByteArray("3=") + three->slavePath().toLocal8Bit());
        CDeviceSearcher searcher;
        StatusLog log;
        searcher.setStatusSink(&log);
        searcher.setCurrentPortNumber(9);
        {
            QMutexLocker hold(&searcher.protocol()->exchangeLock());
            searcher.port()->setPortNumber(3);
            QVERIFY(searcher.port()->openPort());
        }
        QVERIFY(searcher.startProbe());
        QTRY_COMPARE(log.texts(), (QStringList {"查找设备在COM3", "没有发现设备."}));
        QCOMPARE(searcher.currentPortNumber(), 0);
    }

    void worksWithoutDeviceOrCallback()
    {
        auto three = makePeer(Unit::Answers);
        qputenv("VOXDESK_PORTS", QByteArray("3=") + three->slavePath().toLocal8Bit());
        CDeviceSearcher searcher;
        QVERIFY(searcher.startSearch()); // no sink either: texts are dropped
        QTRY_VERIFY(!searcher.protocol()->isBusy());
        QCOMPARE(searcher.currentPortNumber(), 3);
    }

private:
    // Set by the found-port callback, on the searcher's thread.
    std::atomic<bool> m_found{false};
};

QTEST_GUILESS_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"
