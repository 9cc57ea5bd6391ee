#include "CDisplayListener.h"
#include "CDisplayListeners.h"
#include "CLocalDevice.h"
#include "EditedValue.h"
#include "GoodbyeState.h"
#include "IDISPWIDGET.h"
#include "ProxyTestSupport.h"
#include "SentLedger.h"
#include "SessionGoodbye.h"
#include "StatusRecord.h"
#include "TickDemand.h"
#include "TickInputWatch.h"
#include "WindowContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QVector>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

QVector<QString> calls;

// Records the order of calls; an optional hook runs inside dispRefresh.
class Recorder : public IDISPWIDGET
{
public:
    explicit Recorder(QString name) : m_name(std::move(name)) {}
    void dispRefresh(int cmd, int, int) override
    {
        calls.append(QStringLiteral("%1:%2").arg(m_name).arg(cmd));
        if (hook)
            hook();
    }
    void dispTimeOut() override { calls.append(m_name + QStringLiteral(":tick")); }
    std::function<void()> hook;

private:
    QString m_name;
};

// The usual page pattern: dispRefresh only emits, onRefresh does the work.
class PageListener : public QObject, public IDISPWIDGET
{
    Q_OBJECT
public:
    PageListener() { connect(this, &PageListener::notifyRefresh, this, &PageListener::onRefresh); }
    void dispRefresh(int cmd, int arg1, int arg2) override { emit notifyRefresh(cmd, arg1, arg2); }
    void dispTimeOut() override {}
    QThread *ranOn = nullptr;
    int lastCmd = -1;
signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
private slots:
    void onRefresh(int cmd, int, int)
    {
        ranOn = QThread::currentThread();
        lastCmd = cmd;
    }
};

// A listener on the shared base.
class ModelListener : public QObject, public CDisplayListener
{
public:
    explicit ModelListener(IDEVICE *device) : CDisplayListener(this, device) {}
    void onRefresh(int cmd, int, int) override
    {
        seen.append(cmd);
        ranOn = QThread::currentThread();
    }
    QVector<int> seen;
    QThread *ranOn = nullptr;
};

// Counts its ticks; one value it edits, sent through a queue the test can fill.
class TickedPage : public QObject, public CDisplayListener
{
public:
    explicit TickedPage(IDEVICE *device) : CDisplayListener(this, device)
    {
        value = EditedValue(0, 100, [this](int v) {
            sent.append(v);
            return !queueFull;
        });
    }
    void onRefresh(int, int, int) override {}
    void onTimeOut() override
    {
        ++ticks;
        value.tick(*device());
    }
    void onEveryTick() override { ++everyTicks; }
    void watch(bool on) { watchEveryTick(on); }

    EditedValue value;
    QVector<int> sent;
    bool queueFull = false;
    int ticks = 0;
    int everyTicks = 0;
};

} // namespace

class TestListeners : public QObject
{
    Q_OBJECT
private slots:
    // The user's input is watched by the window layer, as the program's
    // application filters do.
    void initTestCase() { qApp->installEventFilter(new TickInputWatch(qApp)); }

    void init() { calls.clear(); }

    void broadcastFollowsRegistrationOrder()
    {
        CDisplayListeners list;
        Recorder a(QStringLiteral("a")), b(QStringLiteral("b"));
        list.add(&b);
        list.add(&a);
        list.add(&b);
        list.broadcastRefresh(229, 0, 0);
        list.broadcastTimeOut();
        QCOMPARE(calls, (QVector<QString>{"b:229", "a:229", "b:229", "b:tick", "a:tick", "b:tick"}));

        calls.clear();
        list.remove(&b); // first occurrence only
        list.broadcastRefresh(1, 0, 0);
        QCOMPARE(calls, (QVector<QString>{"a:1", "b:1"}));
    }

    void nullAndRepeatedRemovalAreHarmless()
    {
        CDisplayListeners list;
        Recorder a(QStringLiteral("a"));
        list.add(nullptr);
        list.add(&a);
        list.remove(&a);
        list.remove(&a);
        list.remove(nullptr);
        QCOMPARE(list.count(), 0);
        list.broadcastRefresh(0, 0, 0);
        QVERIFY(calls.isEmpty());
    }

    void removalDuringWalkIsRespected()
    {
        CDisplayListeners list;
        Recorder a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c"));
        list.add(&a);
        list.add(&b);
        list.add(&c);
        a.hook = [&] { list.remove(&c); };         // removes a later one
        b.hook = [&] { list.remove(&b); };         // removes itself
        Recorder late(QStringLiteral("late"));
        c.hook = [&] { list.add(&late); };
        list.broadcastRefresh(7, 0, 0);
        QCOMPARE(calls, (QVector<QString>{"a:7", "b:7"}));

        calls.clear();
        a.hook = [&] { list.add(&late); };         // added during a walk: next walk only
        list.broadcastRefresh(8, 0, 0);
        QCOMPARE(calls, (QVector<QString>{"a:8"}));
        calls.clear();
        a.hook = nullptr;
        list.broadcastRefresh(9, 0, 0);
        QCOMPARE(calls, (QVector<QString>{"a:9", "late:9"}));
    }

    // A listener deleted in a walk and a new one built in its place (same
    // address) is a newcomer: that walk does not call it, the next one does.
    void newcomerAtAGoneListenersAddressWaitsForTheNextWalk()
    {
        CDisplayListeners list;
        Recorder a(QStringLiteral("a"));
        alignas(Recorder) unsigned char place[sizeof(Recorder)];
        auto *b = new (place) Recorder(QStringLiteral("b"));
        list.add(&a);
        list.add(b);
        a.hook = [&] {
            list.remove(b);
            b->~Recorder();
            b = new (place) Recorder(QStringLiteral("new"));
            list.add(b);
        };
        list.broadcastRefresh(1, 0, 0);
        QCOMPARE(calls, (QVector<QString>{"a:1"}));
        calls.clear();
        a.hook = nullptr;
        list.broadcastRefresh(2, 0, 0);
        QCOMPARE(calls, (QVector<QString>{"a:2", "new:2"}));
        b->~Recorder();
    }

    void workerBroadcastRunsOnGuiThread()
    {
        CDisplayListeners list;
        PageListener page;
        list.add(&page);
        QThread *worker = QThread::create([&] { list.broadcastRefresh(211, 0, 0); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE(page.lastCmd, 211);
        QCOMPARE(page.ranOn, QThread::currentThread());

        // A broadcast on the GUI thread is delivered at once.
        list.broadcastRefresh(224, 0, 0);
        QCOMPARE(page.lastCmd, 224);
    }

    void listenerGoneBeforeQueuedDeliveryIsNotCalled()
    {
        CDisplayListeners list;
        auto *page = new PageListener;
        list.add(page);
        QThread *worker = QThread::create([&] { list.broadcastRefresh(213, 0, 0); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        list.remove(page);
        delete page; // the queued call dies with its receiver
        QCoreApplication::processEvents();
        QCOMPARE(list.count(), 0);
    }

    // Listeners built and destroyed on the GUI thread while another thread
    // broadcasts (a reply ending the session as a page closes): that thread
    // never calls into one being torn down, and each hears it on the GUI
    // thread.
    void listenersComeAndGoWhileAnotherThreadBroadcasts()
    {
        CLocalDevice device;
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop.load()) {
                device.broadcastRefresh(77, 0, 0);
                QThread::usleep(50);
            }
        });
        const auto comeAndGo = [&] {
            for (int i = 0; i < 100; ++i) {
                ModelListener listener(&device);
                if (!QTest::qWaitFor([&] { return !listener.seen.isEmpty(); })
                    || listener.ranOn != QThread::currentThread())
                    return false;
            }
            return true;
        };
        const bool heard = comeAndGo();
        stop = true;
        worker.join();
        QVERIFY(heard);
    }

    // A listener hears only the device it was built with, and leaves it
    // when destroyed.
    void listenerKeepsTheDeviceItWasBuiltWith()
    {
        CLocalDevice shown;
        CLocalDevice other;
        {
            ModelListener onShown(&shown);
            ModelListener onOther(&other);
            QCOMPARE(onShown.device(), &shown);
            QCOMPARE(onOther.device(), &other);
            shown.broadcastRefresh(7, 0, 0);
            other.broadcastRefresh(8, 0, 0);
            QCOMPARE(onShown.seen, QVector<int>{7});
            QCOMPARE(onOther.seen, QVector<int>{8});
        }
        // Both gone from their devices: nothing is left to call.
        shown.broadcastRefresh(9, 0, 0);
        other.broadcastRefresh(9, 0, 0);
    }

    // A tick after nothing happened calls no page; whatever can change what a
    // page sends or shows gives it the next tick, once.
    void tickRunsAPageOnlyAfterSomethingRaisedIt()
    {
        CLocalDevice device;
        TickedPage page(&device);
        // Input raises the tick of the window it goes to.
        const std::unique_ptr<QWidget> target = WindowContext::host(&device);
        const std::vector<std::pair<const char *, std::function<void()>>> raisers = {
            {"refresh", [&] { device.broadcastRefresh(65, 0, 0); }},
            {"status byte", [&] { device.setStatusByte(StatusRecord::LockFlagsA, 1); }},
            {"line", [&] { device.setOnline(0); }},
            {"key", [&] {
                 QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
                 QCoreApplication::sendEvent(target.get(), &key);
             }},
        };
        device.broadcastTimeOut(); // a newcomer's first tick
        for (const auto &[what, raise] : raisers) {
            const int before = page.ticks;
            device.broadcastTimeOut();
            QVERIFY2(page.ticks == before, what);
            raise();
            device.broadcastTimeOut();
            device.broadcastTimeOut();
            QVERIFY2(page.ticks == before + 1, what);
        }
    }

    // Each session has a demand of its own: what raises one device's tick (a
    // refresh, an edit, input to its window) leaves another's pages idle.
    void demandBelongsToItsSession()
    {
        CLocalDevice raised;
        CLocalDevice other;
        TickedPage onRaised(&raised);
        TickedPage onOther(&other);
        const std::unique_ptr<QWidget> window = WindowContext::host(&raised);
        const std::vector<std::pair<const char *, std::function<void()>>> raisers = {
            {"refresh", [&] { raised.broadcastRefresh(65, 0, 0); }},
            {"edit", [&] { onRaised.value.edit(onRaised.value.value() + 1, raised); }},
            {"key", [&] {
                 QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
                 QCoreApplication::sendEvent(window.get(), &key);
             }},
        };
        // The newcomers' first ticks.
        raised.broadcastTimeOut();
        other.broadcastTimeOut();
        for (const auto &[what, raise] : raisers) {
            const int before = onRaised.ticks;
            const int otherBefore = onOther.ticks;
            raise();
            raised.broadcastTimeOut();
            other.broadcastTimeOut();
            QVERIFY2(onRaised.ticks == before + 1, what);
            QVERIFY2(onOther.ticks == otherBefore, what);
        }
    }

    // The ledger of what was sent and the goodbye under way are the
    // session's own: the other session's sends, drops and goodbye leave them
    // as they are.
    void sentLedgerAndGoodbyeBelongToTheirSession()
    {
        CLocalDevice mine;
        CLocalDevice other;
        mine.setOnline(1);
        other.setOnline(1);
        SentLedger &ledger = mine.sentLedger();
        SentLedger &others = other.sentLedger();
        EditedValue value(0, 100, [&](int) {
            ledger.stamp();
            return true;
        });
        value.load(40);

        // Both sessions send from one thread, in turn; the other's queue is
        // dropped, all of mine go through.
        value.editNow(41, mine);
        const std::uint32_t othersFirst = others.stamp();
        QCOMPARE(ledger.lastStampedHere(), 1u);
        value.editNow(42, mine);
        others.dropped(othersFirst, others.stamp());
        // Another thread's stamp is not this thread's last.
        std::thread([&] { ledger.stamp(); }).join();
        QCOMPARE(ledger.lastStampedHere(), 2u);
        ledger.finished(ledger.lastStampedHere());
        QVERIFY(!value.backToWhatTheUnitTook());
        QCOMPARE(value.value(), 42);
        // The other's exchange ending says nothing of my send.
        value.editNow(43, mine);
        others.finished(others.stamp());
        QVERIFY(value.backToWhatTheUnitTook());
        QCOMPARE(value.value(), 42);

        bool waited = false;
        bool mineUnderWay = true;
        bool otherUnderWay = false;
        SessionGoodbye::say(mine, nullptr, [&](unsigned ms) {
            waited = true;
            mineUnderWay = mineUnderWay && mine.goodbyeState().isUnderWay();
            otherUnderWay = otherUnderWay || other.goodbyeState().isUnderWay();
            QTest::qWait(int(ms));
        });
        QVERIFY(waited);
        QVERIFY(mineUnderWay);
        QVERIFY(!otherUnderWay);
        QVERIFY(!mine.goodbyeState().isUnderWay());
    }

    // The goodbye is under way until the unit is offline: a tick while the
    // disconnect request goes out must not take what was dropped for what
    // the unit holds.
    void goodbyeIsUnderWayUntilTheUnitIsOffline()
    {
        CLocalDevice device;
        device.setOnline(1);
        RecordingProtocol line;
        line.busy = true;
        int waits = 0;
        int underWay = 0;
        SessionGoodbye::say(device, &line, [&](unsigned ms) {
            ++waits;
            underWay += device.goodbyeState().isUnderWay() ? 1 : 0;
            QTest::qSleep(int(ms));
        });
        QVERIFY(waits > 0);
        QCOMPARE(underWay, waits);
        QCOMPARE(int(device.isOnline()), 0);
        QVERIFY(!device.goodbyeState().isUnderWay());
    }

    // An edit keeps the page's ticks until its sends are taken: one edit once,
    // a burst twice, a send the full queue refused again on every tick.
    void editKeepsTheTickUntilItsSendsAreTaken()
    {
        CLocalDevice device;
        device.setOnline(1);
        TickedPage page(&device);
        const auto idleTicks = [&](int n) {
            for (int i = 0; i < n; ++i)
                device.broadcastTimeOut();
        };
        idleTicks(2);
        page.value.edit(5, device);
        idleTicks(4);
        QCOMPARE(page.sent, QVector<int>{5});
        page.value.edit(6, device);
        page.value.edit(7, device);
        idleTicks(4);
        QCOMPARE(page.sent, (QVector<int>{5, 7, 7}));
        page.queueFull = true;
        page.value.edit(8, device);
        idleTicks(3);
        QCOMPARE(page.sent, (QVector<int>{5, 7, 7, 8, 8, 8}));
        page.queueFull = false;
        idleTicks(3);
        QCOMPARE(page.sent, (QVector<int>{5, 7, 7, 8, 8, 8, 8}));
        const int ticks = page.ticks;
        idleTicks(3);
        QCOMPARE(page.ticks, ticks);
    }

    // A listener watching every tick gets each one, its tick handler only the
    // raised ones; a listener that cannot tell what it waits for gets all.
    void watchersAndPlainListenersGetEveryTick()
    {
        CLocalDevice device;
        TickedPage watcher(&device);
        TickedPage page(&device);
        Recorder plain(QStringLiteral("plain"));
        device.addDispWidget(&plain);
        watcher.watch(true);
        device.broadcastTimeOut();
        const int ticks = watcher.ticks;
        calls.clear();
        for (int i = 0; i < 5; ++i)
            device.broadcastTimeOut();
        QCOMPARE(watcher.everyTicks, 6);
        QCOMPARE(watcher.ticks, ticks);
        QCOMPARE(page.everyTicks, 0);
        QCOMPARE(calls.size(), 5);
        device.tickDemand().raise();
        device.broadcastTimeOut();
        QCOMPARE(watcher.ticks, ticks + 1);
        device.removeDispWidget(&plain);
    }
};

QTEST_MAIN(TestListeners)
#include "tst_listeners.moc"
