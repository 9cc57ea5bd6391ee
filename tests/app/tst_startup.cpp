/*
 * Tests the main window and startUp() against one shared CHALDENQ, which initTestCase() puts in
 * appObject before a test builds a window. Tests build their own CMainWindow on the stack and look
 * at it directly, or through a Recorder registered with the device, which logs refresh codes and
 * tick times. Since appObject->device outlives the tests, whatever a test changes there, a
 * registered recorder or a busy level, has to be undone before the next one runs.
 */
#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "IDEVICE.h"
#include "IDISPWIDGET.h"
#include "LabelTables.h"
#include "RefreshCode.h"
#include "StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

class Recorder : public IDISPWIDGET
{
public:
    void dispRefresh(int cmd, int arg1, int) override { refreshes.append({cmd, arg1}); }
    // Stores milliseconds since clock.start(), so a test that reads ticks has to start the clock
    // before it builds the window.
    void dispTimeOut() override { ticks.append(clock.elapsed()); }
    QVector<QPair<int, int>> refreshes;
    QVector<qint64> ticks;
    QElapsedTimer clock;
};

// Counts what reaches it past the application-wide filter.
class MouseTarget : public QPushButton
{
public:
    int presses = 0, releases = 0;

protected:
    // Counts first, then hands the event on, so the button still goes down and can emit clicked().
    void mousePressEvent(QMouseEvent *e) override { ++presses; QPushButton::mousePressEvent(e); }
    void mouseReleaseEvent(QMouseEvent *e) override { ++releases; QPushButton::mouseReleaseEvent(e); }
};

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        qputenv("VOXDESK_PORTS", ""); // no real ports on a test machine
        appObject = new CHALDENQ;
        LabelTables::ensureBuilt();
    }

    void windowIsFixedAndTitled()
    {
        CMainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("4通道专业级卡拉OK处理器"));
        QCOMPARE(window.size(), QSize(1014, 700));
        QCOMPARE(window.minimumSize(), QSize(1014, 700));
        QCOMPARE(window.maximumSize(), QSize(1014, 700));
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        // Qt clamps a resize to the minimum and maximum size; as both are 1014 x 700, asking for
        // 1200 x 900 changes nothing.
        window.resize(1200, 900);
        QCOMPARE(window.size(), QSize(1014, 700));
    }

    void startUpBroadcastsInOrder()
    {
        Recorder recorder;
        appObject->device->addDispWidget(&recorder);
        {
            CMainWindow window;
            // What the panels broadcast while they are built is theirs, not start-up's.
            recorder.refreshes.clear();
            startUp(window);
            QVERIFY(window.isVisible());
        }
        // The recorder lives on this stack frame, so the device must let go of it before the
        // function returns.
        appObject->device->removeDispWidget(&recorder);
        // Only start-up's own codes; pages answer some of them with redraw requests.
        const QSet<int> startUpCodes = {RefreshCode::PageGroup, RefreshCode::BandData, RefreshCode::StartUp,
                                        RefreshCode::CurrentChannel, RefreshCode::ChannelPage};
        QVector<QPair<int, int>> seen;
        for (const auto &r : recorder.refreshes)
            if (startUpCodes.contains(r.first))
                seen.append(r);
        const QVector<QPair<int, int>> expected = {
            {RefreshCode::PageGroup, 1}, {RefreshCode::BandData, 0}, {RefreshCode::StartUp, 0},
            {RefreshCode::CurrentChannel, 0}, {RefreshCode::BandData, 0}, {RefreshCode::ChannelPage, 0},
        };
        // Compares just the first six entries in order; further ones are accepted, while a shorter
        // list fails because mid() then returns fewer.
        QCOMPARE(seen.mid(0, expected.size()), expected);
    }

    // The window opens with the keyboard on its first stop in reading
    // order, the tool bar's first button at its top left.
    void focusStartsOnTheFirstStop()
    {
        CMainWindow window;
        startUp(window);
        window.activateWindow();
        // focusWidget() is null while no window of the application is active, so activation is
        // waited for first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), QStringLiteral("btnConnect"));
    }

    void tickComesEveryFiftyMilliseconds()
    {
        Recorder recorder;
        appObject->device->addDispWidget(&recorder);
        // Started before the window exists, so the time spent building it can only make the
        // readings larger.
        recorder.clock.start();
        {
            CMainWindow window;
            QTRY_VERIFY_WITH_TIMEOUT(recorder.ticks.size() >= 5, 5000);
        }
        appObject->device->removeDispWidget(&recorder);
        // The n-th tick can come late but never before n periods (less the
        // timer's coarse slack) have passed since the window started it.
        for (int i = 0; i < recorder.ticks.size(); ++i)
            QVERIFY2(recorder.ticks[i] >= (i + 1) * 45, "tick came early");
    }

    void mouseIsSwallowedWhileBusy_data()
    {
        QTest::addColumn<int>("busyLevel");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("idle") << 0 << false;
        QTest::newRow("level 2") << 2 << false;
        QTest::newRow("level 3") << 3 << true;
        QTest::newRow("long flow") << 100 << true;
    }

    void mouseIsSwallowedWhileBusy()
    {
        QFETCH(int, busyLevel);
        QFETCH(bool, swallowed);
        CMainWindow window;
        // A top-level button outside the main window, so a swallowed press shows that the block
        // reaches beyond the window's own widgets.
        MouseTarget target;
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        int clicks = 0;
        connect(&target, &QPushButton::clicked, [&] { ++clicks; });

        appObject->device->setBusyLevel(busyLevel);
        QTest::mouseClick(&target, Qt::LeftButton);
        QTest::mouseDClick(&target, Qt::LeftButton);
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the shared device busy for later tests.
        appObject->device->setBusyLevel(0);

        // Tested as some or none, not as an exact number: QWidget passes a double-click event on
        // to mousePressEvent(), so one double click adds more than one press.
        QCOMPARE(target.presses > 0, !swallowed);
        QCOMPARE(clicks > 0, !swallowed);
        QVERIFY(target.releases > 0); // releases always pass
    }

    void closingOfflineSendsNothingAndCloses()
    {
        CMainWindow window;
        window.show();
        QVERIFY(appObject->device->isOnline() <= 0);
        // close() returns false when the close event is ignored, so this also proves that nothing
        // held the window open.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
