// The frame writer, both reply wait paths and the tries, on a scripted port.
#include "Frames.h"
#include "ScriptedPort.h"
#include "CExchange.h"
#include "FrameEncoder.h"
#include "DeviceMessage.h"

#include <QMutex>
#include <QtTest>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Pauses take no time; the test sees what was asked for.
struct PauseLog
{
    // Milliseconds of the pauses asked for, in order. A pause that gets the answer to stop is
    // recorded too.
    std::vector<unsigned> pauses;
    bool stopAt = false;
    // Pauses that still go through when stopAt is set. With 3, the fourth call is the first to
    // return false, so four entries are logged.
    std::size_t stopAfter = 0;

    // The returned function keeps a pointer to this log, so the log has to outlive the CExchange
    // that was given it. Returning false tells the exchange to stop waiting.
    CExchange::Pause pause()
    {
        return [this](unsigned ms) {
            pauses.push_back(ms);
            return !(stopAt && pauses.size() > stopAfter);
        };
    }
    int count(unsigned ms) const { return int(std::count(pauses.begin(), pauses.end(), ms)); }
};

// The request carries no data, so its frame on the line is 11 bytes long. The tests below count
// written bytes against that figure.
std::unique_ptr<DeviceMessage> request(std::uint8_t command, std::uint8_t replyLength, std::uint32_t waitMs,
                                       std::uint8_t tries = 2)
{
    return DeviceMessage::create(command, 1, nullptr, 0, replyLength, waitMs, tries);
}

} // namespace

// Each test calls exchange() directly on its own thread, with a pause function that returns at
// once. Replies are queued on the port beforehand, or pushed from inside the pause function when
// they have to arrive in the middle of a wait. The results are read from the message, the bytes
// written and the counts of close and open calls.
class TestLinkExchange : public QObject
{
    Q_OBJECT

private slots:
    void cleanReplyOnTheLongPath()
    {
        ScriptedPort port;
        const Bytes setup(33, 0x21);
        // The two bytes behind the frame are the first two of a reply header. Left on the port,
        // they would stand in front of the next reply.
        for (std::uint8_t b : Bytes {0x00, 0x7F} + replyFrame(0xD3, setup) + Bytes {0x44, 0x55})
            port.input.push_back(b);
        PauseLog log;
        QMutex lock;
        auto m = request(0xD3, 33, 300);
        CExchange(log.pause()).exchange(*m, &port, lock);

        QVERIFY(m->isComplete());
        QCOMPARE(Bytes(m->replyData.begin(), m->replyData.begin() + 33), setup);
        // Equality with one encoded frame also shows that the request went out once, without a
        // second try.
        QCOMPARE(port.written, FrameEncoder::encode(*m));
        QVERIFY2(port.input.empty(), "late bytes must not reach the next reply");
        QCOMPARE(port.closeCalls, 0);
        // The long path pauses once for 40 ms before it starts its short listening passes.
        QCOMPARE(log.pauses.front(), 40u);
    }

    // The short path makes a single pause of the command's full wait and reads afterwards, so the
    // log holds just the 120.
    void cleanReplyOnTheShortPath()
    {
        ScriptedPort port;
        for (std::uint8_t b : replyFrame(0x01, {}))
            port.input.push_back(b);
        PauseLog log;
        QMutex lock;
        auto m = request(0x01, 0, 120);
        CExchange(log.pause()).exchange(*m, &port, lock);
        QVERIFY(m->isComplete());
        QCOMPARE(log.pauses, std::vector<unsigned> {120});
    }

    void missingFinalByte_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("reopens");
        // Both paths get the same cut frame. The long path takes the reply, sets rxState to 14 as
        // for a whole frame, and closes and opens the port once. The short path reports error 1,
        // puts rxState back to 0 and leaves the port alone.
        QTest::newRow("long path accepts and reopens") << 0x02 << true << 1;
        QTest::newRow("short path probe fails") << 0x01 << false << 0;
        QTest::newRow("short path disconnect fails") << 0x03 << false << 0;
    }
    void missingFinalByte()
    {
        QFETCH(int, command);
        QFETCH(bool, accepted);
        QFETCH(int, reopens);
        ScriptedPort port;
        Bytes frame = replyFrame(std::uint8_t(command), {0x01, 0x02});
        // Drops the last of the three end markers; data and checksum are still whole.
        frame.pop_back();
        for (std::uint8_t b : frame)
            port.input.push_back(b);
        PauseLog log;
        QMutex lock;
        auto m = request(std::uint8_t(command), 2, 120);
        CExchange(log.pause()).exchange(*m, &port, lock);
        QCOMPARE(m->isComplete(), accepted);
        QCOMPARE(int(m->error), accepted ? 0 : 1);
        QCOMPARE(int(m->rxState), accepted ? 14 : 0);
        QCOMPARE(port.closeCalls, reopens);
        QCOMPARE(port.openCalls, reopens);
        QVERIFY(port.isOpen());
    }

    // The long wait listens about 4/3 of the command's wait, in 2 ms passes.
    void noReplyEndsAfterItsPasses_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("passes");
        QTest::newRow("100") << 100 << 61;
        QTest::newRow("210") << 210 << 135;
        // 2328 passes of 2 ms are 4656 ms, against 4/3 of 3500, which is about 4667.
        QTest::newRow("3500") << 3500 << 2328;
        // A wait too short to fill a pass still gets one, so the line is looked at after the
        // lead-in.
        QTest::newRow("tiny") << 3 << 1;
    }
    void noReplyEndsAfterItsPasses()
    {
        QFETCH(int, waitMs);
        QFETCH(int, passes);
        ScriptedPort port;
        PauseLog log;
        QMutex lock;
        auto m = request(0xD5, 58, std::uint32_t(waitMs));
        CExchange(log.pause()).exchange(*m, &port, lock);
        QCOMPARE(int(m->error), 1);
        QCOMPARE(int(m->rxState), 0);
        // Counting just the 2 ms pauses leaves the lead-in pause out of the figure.
        QCOMPARE(log.count(2), passes);
        QCOMPARE(port.written.size(), std::size_t(11)); // a missing reply is not retried
    }

    // A whole reply to another command (a late answer, or noise that happens
    // to frame up) is dropped as noise; the wait goes on for the real one.
    void replyToAnotherCommandIsNoise_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("answered");
        QTest::newRow("long path, answer follows") << 0xD3 << 300 << true;
        QTest::newRow("long path, no answer") << 0xD3 << 300 << false;
        QTest::newRow("short path, answer follows") << 0x03 << 100 << true;
        QTest::newRow("short path, no answer") << 0x03 << 100 << false;
    }
    void replyToAnotherCommandIsNoise()
    {
        QFETCH(int, command);
        QFETCH(int, waitMs);
        QFETCH(bool, answered);
        const bool shortPath = CExchange::usesShortWait(std::uint8_t(command));
        // The expected reply is an empty acknowledgement on the short path and a 33-byte block on
        // the long one.
        const Bytes wanted(shortPath ? 0 : 33, 0x21);
        // The short path reads only a few bytes after its pause: there the
        // other reply is a handshake's empty one, else an RS-232 table.
        Bytes line = (shortPath ? replyFrame(0x01, {}) : replyFrame(0xD7, Bytes(64, 0x55))) + Bytes {0x13, 0x44};
        // The noise before this frame ends in 0x44, the byte a reply header starts with. The real
        // header therefore comes right behind a false start, and the receiver has to begin again
        // on the second 0x44.
        if (answered)
            line = line + replyFrame(std::uint8_t(command), wanted);
        ScriptedPort port;
        port.input.assign(line.begin(), line.end());
        PauseLog log;
        QMutex lock;
        auto m = request(std::uint8_t(command), std::uint8_t(wanted.size()), std::uint32_t(waitMs));
        CExchange(log.pause()).exchange(*m, &port, lock);
        QCOMPARE(m->isComplete(), answered);
        // The foreign reply is counted whether or not the real one follows; it must never complete
        // the message itself.
        QCOMPARE(int(m->strayReplies), 1);
        if (answered)
            QCOMPARE(Bytes(m->replyData.begin(), m->replyData.begin() + std::ptrdiff_t(wanted.size())), wanted);
    }

    // Passes that overrun their pauses (a loaded machine) still end the
    // silent wait at its nominal length; without overruns every pass runs.
    void silentWaitKeepsItsLength_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("overrun");
        QTest::newRow("3500, on time") << 3500 << 1;
        QTest::newRow("3500, pauses take 3x") << 3500 << 3;
        QTest::newRow("100, pauses take 2x") << 100 << 2;
    }
    void silentWaitKeepsItsLength()
    {
        QFETCH(int, waitMs);
        QFETCH(int, overrun);
        ScriptedPort port;
        // A clock moved by the pauses alone. Each pause costs its length times overrun, so the
        // test decides how late the machine runs and takes no real time.
        std::int64_t now = 0;
        int passes = 0;
        CExchange exchange(
            [&](unsigned ms) {
                // The comparison adds 1 for a listening pass and 0 for another pause, such as the
                // lead-in.
                passes += ms == CExchange::PassPauseMs;
                now += std::int64_t(ms) * overrun;
                return true;
            },
            [&] { return now; });
        QMutex lock;
        auto m = request(0xF3, 0, std::uint32_t(waitMs));
        exchange.exchange(*m, &port, lock);
        QCOMPARE(int(m->error), 1);
        const std::int64_t nominal = CExchange::longWaitMs(std::uint32_t(waitMs));
        // What is left of the nominal length after the lead-in, divided into passes.
        const int allPasses = int((nominal - CExchange::LeadInMs) / CExchange::PassPauseMs);
        // The wait may overshoot by the one pass that was under way when the time ran out: 2 ms on
        // time, 6 ms when pauses take three times as long.
        QVERIFY2(now <= nominal + 2 * overrun, qPrintable(QString::number(now)));
        // With overrun 3 a 2 ms pass moves the clock by 6 ms, so the time is used up after roughly
        // a third of the passes. Counting passes without a clock would make the wait three times
        // as long.
        if (overrun == 1)
            QCOMPARE(passes, allPasses);
        else
            QVERIFY(passes < allPasses);
    }

    // A device that goes away mid-wait ends the wait at once, and a lost
    // port is neither written nor reopened.
    void lostPortEndsTheExchange()
    {
        ScriptedPort port;
        PauseLog log;
        QMutex lock;
        CExchange exchange([&](unsigned ms) {
            log.pauses.push_back(ms);
            // The port goes away inside the tenth pause. The total staying at 10 shows that the
            // exchange looks at the port after a pause and asks for no other.
            if (log.pauses.size() == 10)
                port.unplug();
            return true;
        });
        auto m = request(0xD3, 33, 300);
        exchange.exchange(*m, &port, lock);
        QCOMPARE(int(m->error), 1);
        QCOMPARE(int(log.pauses.size()), 10);

        // A second request on the same lost port. The written total stays at the 11 bytes of the
        // first request, so nothing of this one was sent.
        auto next = request(0x20, 0, 200);
        exchange.exchange(*next, &port, lock);
        QCOMPARE(int(next->error), 1);
        QCOMPARE(port.written.size(), std::size_t(11));
        QCOMPARE(port.openCalls, 0);
        QCOMPARE(port.closeCalls, 0);
    }

    void replyArrivingDuringTheWait()
    {
        ScriptedPort port;
        PauseLog log;
        QMutex lock;
        auto m = request(0xF6, 17, 100);
        const Bytes entry(17, 0x03);
        CExchange exchange([&](unsigned ms) {
            log.pauses.push_back(ms);
            // The reply comes in during the twentieth pause, well before the 61 passes that a
            // silent 100 ms wait would make.
            if (log.pauses.size() == 20)
                for (std::uint8_t b : replyFrame(0xF6, entry))
                    port.input.push_back(b);
            return true;
        });
        exchange.exchange(*m, &port, lock);
        QVERIFY(m->isComplete());
        QCOMPARE(int(log.pauses.size()), 20); // noticed in the pass they came in
    }

    void tries_data()
    {
        QTest::addColumn<int>("tries");
        QTest::addColumn<QVector<int>>("failingWrites");
        QTest::addColumn<bool>("startsOpen");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("reopens");
        // A failed byte: the writer's and the exchange's close-and-reopen.
        QTest::newRow("byte fails, second try writes") << 2 << QVector<int> {3} << true << true << 2;
        // A port found closed still gets a close call before it is opened, so both counters show
        // 1.
        QTest::newRow("port found closed") << 2 << QVector<int> {} << false << true << 1;
        QTest::newRow("one try only") << 1 << QVector<int> {0} << true << false << 2;
        // The indexes count write calls across the tries: write 0 ends the first try and write 1
        // is the first byte of the second. Two failed tries at two reopens each make 4.
        QTest::newRow("both tries fail") << 2 << QVector<int> {0, 1} << true << false << 4;
        // With zero tries nothing is sent and the port is not touched, and the message still ends
        // as not complete.
        QTest::newRow("no tries") << 0 << QVector<int> {} << true << false << 0;
    }
    void tries()
    {
        QFETCH(int, tries);
        QFETCH(QVector<int>, failingWrites);
        QFETCH(bool, startsOpen);
        QFETCH(bool, written);
        QFETCH(int, reopens);
        ScriptedPort port;
        port.open = startsOpen;
        port.failingWrites.assign(failingWrites.begin(), failingWrites.end());
        // The reply lies ready from the start, so whether the message completes depends on the
        // request having been written.
        for (std::uint8_t b : replyFrame(0x20, {}))
            port.input.push_back(b);
        PauseLog log;
        QMutex lock;
        auto m = request(0x20, 0, 200, std::uint8_t(tries));
        CExchange(log.pause()).exchange(*m, &port, lock);
        QCOMPARE(m->isComplete(), written);
        QCOMPARE(port.closeCalls, reopens);
        QCOMPARE(port.openCalls, reopens);
        // Each reopening comes with one 5 ms pause.
        QCOMPARE(log.count(5), reopens);
        if (written) {
            // Only the tail is compared, because a try that failed on a later byte can leave the
            // start of its frame in front of the good one.
            const Bytes frame = FrameEncoder::encode(*m);
            QCOMPARE(Bytes(port.written.end() - std::ptrdiff_t(frame.size()), port.written.end()), frame);
        }
    }

    void noPortFailsWithoutReopening()
    {
        PauseLog log;
        QMutex lock;
        auto m = request(0x02, 8, 300);
        CExchange(log.pause()).exchange(*m, nullptr, lock);
        QCOMPARE(int(m->error), 1);
        // An empty log means the exchange gave up before the lead-in and before any reopening
        // pause.
        QVERIFY(log.pauses.empty());
    }

    void stoppingEndsTheWaitAsFailure()
    {
        ScriptedPort port;
        PauseLog log;
        log.stopAt = true;
        log.stopAfter = 3;
        QMutex lock;
        auto m = request(0xF3, 0, 3500);
        CExchange(log.pause()).exchange(*m, &port, lock);
        QCOMPARE(int(m->error), 1);
        // Three pauses go through, the fourth returns false, and no fifth is asked for. A stopped
        // wait reports error 1 like a silent line.
        QCOMPARE(int(log.pauses.size()), 4);
    }

    // Someone else who needs the port gets the lock within one pause of the
    // wait, not after the whole wait; the lock is free after the exchange.
    void lockIsFreeDuringTheWaitsPauses_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("short path") << 0x03 << 100;
        QTest::newRow("long path") << 0xD3 << 300;
    }
    void lockIsFreeDuringTheWaitsPauses()
    {
        QFETCH(int, command);
        QFETCH(int, waitMs);
        ScriptedPort port;
        PauseLog log;
        QMutex lock;
        auto m = request(std::uint8_t(command), 0, std::uint32_t(waitMs));
        int heldPauses = 0;
        CExchange exchange([&](unsigned ms) {
            // QMutex is not recursive by default, so tryLock fails here even though the exchange
            // runs on this same thread. A lock kept through the pause is therefore noticed without
            // a second thread.
            if (lock.tryLock())
                lock.unlock();
            else
                ++heldPauses;
            log.pauses.push_back(ms);
            return true;
        });
        exchange.exchange(*m, &port, lock);
        QVERIFY(!log.pauses.empty());
        QCOMPARE(heldPauses, 0);
        // Must succeed on return as well: an exchange that kept the lock would block the next user
        // of the port.
        QVERIFY(lock.tryLock());
        lock.unlock();
    }
};

// No application object is needed, since nothing here uses an event loop or another thread.
QTEST_APPLESS_MAIN(TestLinkExchange)
#include "tst_linkexchange.moc"
