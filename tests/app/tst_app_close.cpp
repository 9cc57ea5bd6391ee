#include "CGlobalShortcut.h"
#include "CHALDENQ.h"
#include "CProtocol.h"
#include "CWidgetDevice.h"
#include "CloseFromWindowManager.h"
#include "CloseOnSignal.h"
#include "ConfirmedWrite.h"
#include "FileAnswerer.h"
#include "FlowPace.h"
#include "Form3Vol.h"
#include "FormProg.h"
#include "FormToolButton.h"
#include "FrameText.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "PageTestKit.h"
#include "QuestionAnswerer.h"
#include "StatusAsker.h"
#include "WarningObserver.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>

namespace {
constexpr int Disconnect = 0x03;
// The microphone, centre and main pages among the window's pages.
constexpr int Microphone = 0;
constexpr int Centre = 3;
constexpr int Main = 5;
constexpr int ReadChunk = 0xF1;
constexpr int WriteChunk = 0xF0;
// The quick volumes' writes, and how long a slow unit takes to answer them.
constexpr int VolumeWrites[] = {0x40, 0x70};
constexpr int SlowAnswerMs = 120;

int countOf(const std::vector<unitemu::LoggedFrame> &frames, int command)
{
    return int(std::count_if(frames.begin(), frames.end(),
                             [command](const unitemu::LoggedFrame &f) { return f.command == command; }));
}

QByteArray image(std::uint8_t seed, bool used)
{
    QByteArray bytes(512, char(seed));
    bytes[0] = char(used ? 1 : 0);
    bytes[510] = char(0xA5);
    bytes[511] = char(0x5A);
    return bytes;
}

// Writes a load file: `tables` bytes of zeros, then `programs` images,
// program n marked used where `used(n)`. False when it was not written whole.
bool writeLoadFile(const QString &path, int tables, int programs, const std::function<bool(int)> &used)
{
    QByteArray bytes(tables, '\0');
    for (int n = 1; n <= programs; ++n)
        bytes += image(std::uint8_t(n), used(n));
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}
} // namespace

// Ending the editor: closing the window from the window manager (its close
// button, Alt+F4), or a signal, during a session and during a long flow,
// whatever box the flow shows. The unit must hear the disconnect, and a flow
// must not run to its end first.
class TestAppClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Several closes in one run: the test, not the last window, ends it.
        qApp->setQuitOnLastWindowClosed(false);
        QVERIFY(m_app.open());
        new FlowPace(0.05, m_app.window.get());
        new FileAnswerer([this](QWidget *, FileDialogs::Mode,
                                const QString &) { return FileDialogs::Answer{m_answerPath, QString()}; },
                         m_app.window.get());
    }

    void cleanupTestCase()
    {
        m_app.close();
    }

    void init()
    {
        QVERIFY(connectWindow());
        m_app.online.unit().clearFrames();
        m_app.warnings.clear();
    }

    // At a unit that answers slowly, with the queue full of hot-key steps
    // (and more pressed while the window closes), the backlog is cut short
    // and the disconnect request is the last the unit hears.
    void closeSaysGoodbyeLast_data()
    {
        QTest::addColumn<int>("signal"); // 0: the window is closed
        QTest::newRow("window closed") << 0;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void closeSaysGoodbyeLast()
    {
        QFETCH(int, signal);
        CloseOnSignal closer([this] { m_app.window->closeFromOutside(); });
        QVERIFY(closer.isInstalled());
        unitemu::UnitEmulator &unit = m_app.online.unit();
        unit.setReplyDelayMs(SlowAnswerMs);
        for (int command : VolumeWrites)
            unit.setFault(unitemu::Fault::LateReply, command);
        const QList<CGlobalShortcut *> keys = m_app.window->findChild<Form3Vol *>()->hotKeys();
        QCOMPARE(keys.size(), 6);
        QTimer presser;
        int next = 0;
        connect(&presser, &QTimer::timeout, this, [&] { emit keys[next++ % keys.size()]->activated(); });
        presser.start(5);
        const auto *protocol = dynamic_cast<const CProtocol *>(appObject->protocol);
        QVERIFY(protocol);
        QTRY_VERIFY_WITH_TIMEOUT(protocol->queuedCount() >= CProtocol::MaxQueued - 1, 10000);
        unit.clearFrames();

        if (signal)
            QCOMPARE(::raise(signal), 0);
        else
            QVERIFY(closeFromWindowManager(*m_app.window));
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.window->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!protocol->isBusy() && protocol->queuedCount() == 0, 3000);
        presser.stop();
        unit.clearFaults();
        const auto frames = unit.frames();
        QVERIFY(!frames.empty());
        QCOMPARE(int(frames.back().command), Disconnect);
        QCOMPARE(countOf(frames, Disconnect), 1);
        // The backlog was cut: far fewer writes than the queue held.
        QVERIFY2(countOf(frames, VolumeWrites[0]) + countOf(frames, VolumeWrites[1]) < CProtocol::MaxQueued,
                 qPrintable(QString::number(frames.size())));
        QCOMPARE(int(device()->isOnline()), 0);
    }

    // A number typed into a box without Return, then the session ended in
    // any of the user's ways: the box's value goes out first, as Return
    // would have sent it, and the disconnect request last.
    void everyEndCommitsTheTypedBox_data()
    {
        QTest::addColumn<int>("signal"); // 0: the window is closed, -1: 断开
        QTest::newRow("window closed") << 0;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("断开") << -1;
    }

    void everyEndCommitsTheTypedBox()
    {
        QFETCH(int, signal);
        CloseOnSignal closer([this] { m_app.window->closeFromOutside(); });
        QVERIFY(closer.isInstalled());
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
        // In automatic mode the unit picks the set, and the set levels are covered.
        windowpages::showPage(m_app.panel(), m_app.online, windowpages::pageCases[Main]);
        QTest::mouseClick(windowpages::modeButton(m_app.window.get(), "pushButtonman"), Qt::LeftButton);
        windowpages::showPage(m_app.panel(), m_app.online, windowpages::pageCases[Centre]);
        auto *box = pagetest::child<QAbstractSpinBox>(m_app.panel()->page(windowpages::pageCases[Centre].page),
                                                      QStringLiteral("spinBox_direct"));
        // What the number sends when Return commits it, and another value.
        QVERIFY(pagetest::typeInto(box, QStringLiteral("-4")));
        const auto byReturn = m_app.online.tickUntilQuiet(6);
        QVERIFY(!byReturn.empty());
        const QString expected = frametext::bytes(byReturn.back());
        QVERIFY(pagetest::typeInto(box, QStringLiteral("-12")));
        m_app.online.tickUntilQuiet(6);
        m_app.online.unit().clearFrames();

        QVERIFY(pagetest::focus(box));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QStringLiteral("-4"));
        if (signal > 0)
            QCOMPARE(::raise(signal), 0);
        else if (signal == 0)
            m_app.window->close();
        else
            click(m_app.panel()->form()->formtoolbutton, "btnConnect");
        QTRY_VERIFY_WITH_TIMEOUT(device()->isOnline() == 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(countOf(m_app.online.unit().frames(), Disconnect), 1, 3000);
        QStringList sent;
        for (const auto &f : m_app.online.unit().frames())
            sent << frametext::bytes(f);
        QVERIFY2(sent.contains(expected), qPrintable(sent.join(QLatin1String(", "))));
        QCOMPARE(sent.last(), QStringLiteral("03"));
    }

    // A band gain committed with Return, then the window closed at any
    // moment of the band sends' slower beat: the gain goes out before the
    // disconnect request, every time.
    void bandEditJustBeforeTheGoodbyeGoesOut()
    {
        constexpr int Runs = 20;
        constexpr int BeatMs = 150; // the band sends' slowest beat
        QStringList lost;
        for (int run = 0; run < Runs; ++run) {
            QVERIFY(connectWindow());
            m_app.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
            windowpages::showPage(m_app.panel(), m_app.online, windowpages::pageCases[Microphone]);
            QDoubleSpinBox *gain = nullptr;
            for (auto *b : m_app.window->findChildren<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain_2")))
                if (b->isVisible() && !b->visibleRegion().isEmpty())
                    gain = b;
            QVERIFY(gain);
            const QString text = QString::number(-1.0 - run * 0.5, 'f', 1);
            // A first value sent shows where the beat is: the next band send
            // is a whole beat later.
            QVERIFY(pagetest::typeInto(gain, QStringLiteral("1.5")));
            m_app.online.drain();
            QVERIFY(pagetest::focus(gain));
            m_app.online.unit().clearFrames();
            QVERIFY(pagetest::typeInto(gain, QStringLiteral("2.5")));
            QVERIFY(QTest::qWaitFor([this] { return !m_app.online.unit().frames().empty(); }, 2000));
            gain->selectAll();
            QTest::keyClicks(gain, text);
            QTest::keyClick(gain, Qt::Key_Return);
            // The moment of the goodbye is what each run varies, over one beat.
            QTest::qWait(run * BeatMs / (Runs - 1));
            m_app.window->close();
            QTRY_VERIFY_WITH_TIMEOUT(device()->isOnline() == 0, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(countOf(m_app.online.unit().frames(), Disconnect), 1, 3000);
            const auto frames = m_app.online.unit().frames();
            const int step = GainSteps::EqZero + int(std::lround(gain->value() * 10));
            const auto band = std::find_if(frames.begin(), frames.end(), [step](const unitemu::LoggedFrame &f) {
                return frametext::isBand(f, 0, 1) && frametext::bandGain(f) == step;
            });
            QCOMPARE(int(frames.back().command), Disconnect);
            if (band == frames.end()) {
                QStringList sent;
                for (const auto &f : frames)
                    sent << frametext::bytes(f);
                lost << text + QLatin1String(": ") + sent.join(QLatin1String(", "));
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1String("; "))));
    }

    // The whole-unit save reads 45 programs; closing during it, while its
    // box blocks the window, stops it at once, writes no file and shows
    // nothing, and the unit still hears the disconnect. With a unit that does
    // not answer, the reads stop too.
    void closingStopsALongFlow_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("answering unit") << false;
        QTest::newRow("silent unit") << true;
    }

    void closingStopsALongFlow()
    {
        QFETCH(bool, silent);
        const QString path = m_dir.filePath(QStringLiteral("unit.adf"));
        QFile::remove(path);
        answerWith(path);
        if (silent)
            m_app.online.unit().setFault(unitemu::Fault::NoReply, ReadChunk);
        // Closed once the flow is well under way: its box shows.
        int readsAtClose = -1;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!progPage()->progressDialog()->isVisible() || m_app.online.unit().frames().empty())
                return;
            closer.stop();
            readsAtClose = countOf(m_app.online.unit().frames(), ReadChunk);
            QVERIFY(closeFromWindowManager(*m_app.window));
        });
        closer.start(5);
        click(progPage(), "btn_allsavefile");
        closer.stop();
        m_app.online.unit().clearFaults();
        QVERIFY(readsAtClose >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.window->isVisible(), 5000);
        const auto frames = m_app.online.unit().frames();
        // No more than the reads already on their way: far fewer than one
        // program's 21 tries, let alone 45 programs.
        const int readsAfter = countOf(frames, ReadChunk) - readsAtClose;
        QVERIFY2(readsAfter <= 2 * 8, qPrintable(QString::number(readsAfter)));
        QCOMPARE(m_app.warnings, QStringList());
        QVERIFY(!QFile::exists(path));
        if (!silent)
            QTRY_COMPARE_WITH_TIMEOUT(countOf(m_app.online.unit().frames(), Disconnect), 1, 3000);
        // The session ends (behind the unanswered reads still queued when silent).
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 0, 15000);
    }

    // Closing during a load at a slow unit, while its box blocks the
    // window, stops it at its next step: no program after the one under way
    // is written, the window goes within about a second, no box shows and
    // the disconnect is the last the unit hears.
    void closingStopsALoad_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("programs");
        QTest::addColumn<int>("tables"); // bytes ahead of the programs
        QTest::newRow("all programs") << "btn_openfile" << "all.agd" << int(FormProg::UserPrograms) << 0;
        QTest::newRow("whole unit") << "btn_allopenfile" << "all.adf" << 45 << 192;
    }

    void closingStopsALoad()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(int, programs);
        QFETCH(int, tables);
        const QString path = m_dir.filePath(file);
        QVERIFY(writeLoadFile(path, tables, programs, [](int) { return true; }));
        answerWith(path);
        QuestionAnswerer yes;
        unitemu::UnitEmulator &unit = m_app.online.unit();
        unit.setReplyDelayMs(SlowAnswerMs);
        unit.setFault(unitemu::Fault::LateReply, WriteChunk);
        // Closed once the second program's writes are under way.
        QElapsedTimer sinceClose;
        int writesAtClose = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            const int writes = countOf(unit.frames(), WriteChunk);
            if (writes <= 8 || !progPage()->progressDialog()->isVisible())
                return;
            closer.stop();
            writesAtClose = writes;
            sinceClose.start();
            QVERIFY(closeFromWindowManager(*m_app.window));
        });
        closer.start(5);
        click(progPage(), button.toLatin1().constData());
        closer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.window->isVisible(), 10000);
        const qint64 closedIn = sinceClose.elapsed();
        unit.clearFaults();
        QTRY_COMPARE_WITH_TIMEOUT(countOf(unit.frames(), Disconnect), 1, 3000);
        const auto frames = unit.frames();
        QCOMPARE(int(frames.back().command), Disconnect);
        QVERIFY2(closedIn < 1500, qPrintable(QString::number(closedIn)));
        const int writesAfter = countOf(frames, WriteChunk) - writesAtClose;
        QVERIFY2(writesAfter < 8, qPrintable(QString::number(writesAfter)));
        QCOMPARE(m_app.warnings, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 0, 3000);
    }

    // Closed while the load asks before it overwrites anything: the
    // question goes unanswered, nothing is written, no box shows and the
    // disconnect is the last the unit hears.
    void closingWhileTheLoadAsks()
    {
        const QString path = m_dir.filePath(QStringLiteral("asked.adf"));
        QVERIFY(writeLoadFile(path, 192, 45, [](int) { return true; }));
        answerWith(path);
        bool asked = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return;
            closer.stop();
            asked = true;
            QVERIFY(closeFromWindowManager(*m_app.window));
        });
        closer.start(5);
        click(progPage(), "btn_allopenfile");
        closer.stop();
        QVERIFY(asked);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.window->isVisible(), 5000);
        unitemu::UnitEmulator &unit = m_app.online.unit();
        QTRY_COMPARE_WITH_TIMEOUT(countOf(unit.frames(), Disconnect), 1, 3000);
        const auto frames = unit.frames();
        QCOMPARE(int(frames.back().command), Disconnect);
        QCOMPARE(countOf(frames, WriteChunk), 0);
        QCOMPARE(m_app.warnings, QStringList());
    }

    // The box that reports an unwritten program takes a mouse click: the
    // flow's busy level has ended before it shows.
    void boxAfterALoadTakesTheMouse()
    {
        const QString path = m_dir.filePath(QStringLiteral("load.adf"));
        QVERIFY(writeLoadFile(path, 192, 45, [](int n) { return n == 1; }));
        answerWith(path);
        m_app.online.unit().setFault(unitemu::Fault::NoReply, WriteChunk, ConfirmedWrite::Tries);
        const StatusAsker asking(device());

        bool clicked = false;
        int busyAtBox = -1;
        QString text;
        // Given after the window's, it serves in its place while it lives.
        const WarningObserver observer(
            [&](QMessageBox *box) {
                busyAtBox = device()->busyLevel();
                text = box->text();
                QObject::connect(box, &QMessageBox::buttonClicked, box, [&clicked] { clicked = true; });
                QTimer::singleShot(50, box, [box] { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); });
                // Never left hanging, should the click be swallowed.
                QTimer::singleShot(3000, box, &QMessageBox::reject);
            },
            progPage());
        QuestionAnswerer yes;
        click(progPage(), "btn_allopenfile");
        QCOMPARE(yes.asked().size(), 1);
        QVERIFY(busyAtBox >= 0);
        QVERIFY2(busyAtBox <= 2, qPrintable(QString::number(busyAtBox)));
        QCOMPARE(text, QStringLiteral("程式 1 未能写入机器.\n程式 1 只写入了一部分."));
        QVERIFY(clicked);
    }

private:
    IDEVICE *device() const { return appObject->device; }
    FormProg *progPage() const { return m_app.panel()->form()->formprog; }

    bool connectWindow()
    {
        m_app.window->show();
        if (!QTest::qWaitForWindowExposed(m_app.window.get()))
            return false;
        if (device()->isOnline() > 0)
            return true;
        click(m_app.panel()->form()->formtoolbutton, "btnConnect");
        return QTest::qWaitFor([this] { return device()->isOnline() > 0; }, 15000);
    }

    // The name the window's file answerer gives.
    void answerWith(const QString &path) { m_answerPath = path; }

    static void click(QWidget *parent, const char *name)
    {
        QPushButton *b = parent ? parent->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    WholeWindow m_app;
    QString m_answerPath;
};

QTEST_MAIN(TestAppClose)
#include "tst_app_close.moc"
