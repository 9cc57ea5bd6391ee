#include "CommStatusSlot.h"
#include "ICommStatus.h"

#include <QString>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

// The owner of a status line may destroy it once it has cleared the slot,
// even while a protocol thread is handing it a text.
class TestCommStatusSlot : public QObject
{
    Q_OBJECT

private slots:
    void clearingWaitsForATextUnderWay();
};

namespace {
// Holds each text until released, and logs what happens in order.
class HeldSink : public ICommStatus
{
public:
    void showStatusText(const QString &text) override
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_log << QStringLiteral("shown ") + text;
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(hold, [this] { return m_released; });
        m_log << QStringLiteral("left");
    }
    void waitEntered()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    void note(const QString &what)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_log << what;
    }
    QStringList log()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_log;
    }

private:
    // Guards the log and the two flags.
    std::mutex m_lock;
    std::condition_variable m_changed;
    QStringList m_log;
    bool m_entered = false;
    bool m_released = false;
};
} // namespace

void TestCommStatusSlot::clearingWaitsForATextUnderWay()
{
    HeldSink sink;
    CommStatusSlot slot;
    slot.set(&sink);
    std::thread protocol([&] { slot.show(QStringLiteral("probing")); });
    sink.waitEntered();
    std::thread owner([&] {
        slot.set(nullptr);
        sink.note(QStringLiteral("cleared"));
    });
    // Give a clear that did not wait the time to overtake the text.
    QTest::qWait(50);
    sink.release();
    protocol.join();
    owner.join();
    slot.show(QStringLiteral("after"));
    QCOMPARE(sink.log(), (QStringList{QStringLiteral("shown probing"), QStringLiteral("left"),
                                      QStringLiteral("cleared")}));
}

QTEST_GUILESS_MAIN(TestCommStatusSlot)
#include "tst_comm_status_slot.moc"
