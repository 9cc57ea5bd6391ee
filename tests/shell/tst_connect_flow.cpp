#include "ApplicationFilters.h"
#include "CHALDENQ.h"
#include "CRemoteDevice.h"
#include "CWidgetDevice.h"
#include "CWidgetStatus.h"
#include "DefaultContent.h"
#include "DialogAbout.h"
#include "FlowPace.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ILinkSession.h"
#include "IPROTOCOL.h"
#include "ListenerHost.h"
#include "TickDemand.h"
#include "RealPace.h"
#include "ISerialPort.h"
#include "FormProg.h"
#include "WarningObserver.h"
#include "UnitEmulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using unitemu::Fault;
using unitemu::UnitEmulator;

namespace {
using Commands = QVector<int>;

const Commands connectReads = {0x01, 0x02, 0xD3, 0xD7, 0xD5, 0xF1, 0xF1, 0xF1, 0xF1,
                               0xF1, 0xF1, 0xF1, 0xF1};

struct Warning {
    QString title;
    QString text;
    // A progress box was still shown when the warning came.
    bool underProgress = false;
};

IDEVICE *device()
{
    return appObject->device;
}

QPushButton *button(QWidget *bar, const char *name)
{
    return bar->findChild<QPushButton *>(QLatin1String(name));
}

template<typename T>
T *visibleWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// What happens to the flow's progress boxes: "show" and "hide", in order,
// and whether each shown is a window-modal dialog of `owner`'s window.
class ProgressVisibility : public QObject
{
public:
    explicit ProgressVisibility(const QWidget *owner)
        : m_owner(owner)
    {
    }
    QStringList seen;
    bool ownedByTheWindow = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *box = qobject_cast<QProgressDialog *>(watched)) {
            if (event->type() == QEvent::Show) {
                seen.append(QStringLiteral("show"));
                ownedByTheWindow = ownedByTheWindow && box->windowType() == Qt::Dialog
                    && box->windowModality() == Qt::WindowModal && box->parentWidget()
                    && box->parentWidget()->window() == m_owner->window();
            }
            else if (event->type() == QEvent::Hide)
                seen.append(QStringLiteral("hide"));
        }
        return false;
    }

private:
    const QWidget *m_owner;
};

// The tests whose subject is the wire's timing: their flows keep the
// program's pauses. The others run the connect at a short pace.
const std::initializer_list<const char *> realPaceTests = {
    "disconnectAtASilentUnitWithAFullQueue",
    "unitFallingSilentEndsTheSession",
    "connectReplyWithinTheProtocolsWait",
    "replyAfterTheFlowGaveUpNeverTurnsItOnline",
};

const QString noDeviceText =
    QStringLiteral("设备没有找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查设备是否正常上电初始化完成。");

}

class TestConnectFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The panels wear the compiled-in skin.
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_dir.isValid());
        m_link = m_dir.filePath(QStringLiteral("unit")).toStdString();
        QVERIFY2(m_unit.start(m_link), m_unit.lastError().c_str());
        m_portTable = QByteArray("1=") + QByteArray::fromStdString(m_link);
        qputenv("VOXDESK_PORTS", m_portTable);
        appObject = new CHALDENQ;
        m_host = std::make_unique<ListenerHost>(appObject->device);
    }

    void cleanupTestCase()
    {
        appObject->stopLink();
        m_unit.stop();
    }

    void init()
    {
        qputenv("VOXDESK_PORTS", m_portTable);
        m_unit.setSilentAfter(-1);
        m_unit.clearFaults();
        m_unit.setLostReplies(0);
        m_unit.setRandomFault(Fault::Garble, 0);
        m_unit.setRandomFault(Fault::BadChecksum, 0);
        m_unit.setIgnoredCommands({});
        m_unit.clearFrames();
        m_warnings.clear();
        m_panel = m_host->make<CWidgetDevice>();
        // Its keys, as the main window installs them.
        ApplicationFilters::install(m_panel.get(), nullptr);
        // The window's first ticks, before any connect: the pages take what
        // their widgets start with (a fresh compressor curve's threshold, a
        // burst of two), offline, as they do in the program. The goodbye
        // ticks too, and would send it.
        for (int tick = 0; tick < 2; ++tick) {
            device()->tickDemand().raise();
            device()->broadcastTimeOut();
        }
        if (!pacetest::runsAtRealPace(realPaceTests))
            new FlowPace(0.05, m_panel.get());
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings.append({box->windowTitle(), box->text(), visibleWindow<QProgressDialog>() != nullptr});
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_panel.get());
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    void cleanup()
    {
        if (device()->isOnline() > 0)
            clickConnect();
        m_panel.reset();
        m_unit.setVersion(10);
        if (!m_goodImage.empty())
            m_unit.setProgram(0, m_goodImage);
    }

    void connectsReadsAndDisconnects()
    {
        // The texts come from protocol threads; a spy would record them there,
        // so they are gathered on this thread instead.
        QStringList texts;
        QObject gather;
        connect(statusLine(), &CWidgetStatus::notifyTextChanged, &gather,
                [&texts](const QString &text) { texts << text; });
        clickConnect();
        QTRY_COMPARE(sentCommands(), connectReads);
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(int(device()->isOnline()), 1);
        QVERIFY(toolBar()->hasOnlineLook());
        QVERIFY(connectButton()->styleSheet().contains(QLatin1String("btn_offline_1.png")));
        QVERIFY(connectButton()->isEnabled());
        QCOMPARE(device()->busyLevel(), 0);
        QVERIFY(mainPortOpen());
        QTRY_VERIFY(texts.contains(QStringLiteral("连机成功")));
        QTRY_VERIFY(statusLine()->statusText().startsWith(QStringLiteral("发送成功")));

        // The first program click after a connect reads the 45 entries; the
        // next one does not. One whose answer comes too late is asked again.
        m_unit.clearFrames();
        const QByteArray name("Ballad");
        m_unit.setProgramName(7, std::vector<std::uint8_t>(name.begin(), name.end()));
        m_unit.setFault(Fault::LateReply, 0xF6, 1);
        QTest::mouseClick(button(toolBar(), "btnDevice"), Qt::LeftButton);
        QTRY_COMPARE(entriesAsked(), everyProgram());
        QCOMPARE(runs(sentCommands()), Commands{0xF6});
        QTRY_COMPARE(m_panel->form()->formprog->programName(7).trimmed(), QStringLiteral("Ballad"));
        m_unit.clearFrames();
        QTest::mouseClick(button(toolBar(), "btnDevice"), Qt::LeftButton);
        QVERIFY(sentCommands().isEmpty());

        device()->setStatusByte(0, 3);
        m_unit.clearFrames();
        clickConnect();
        QTRY_COMPARE(sentCommands(), Commands{0x03});
        QTRY_COMPARE(int(device()->isOnline()), 0);
        QVERIFY(!toolBar()->hasOnlineLook());
        QTRY_VERIFY(!mainPortOpen());
        QVERIFY(m_warnings.isEmpty());
        unsigned char status[62] = {};
        device()->statusRecord(status);
        QCOMPARE(int(status[0]), 0);
        QTRY_COMPARE(statusLine()->statusText(), QStringLiteral("离线"));
    }

    // The box shows from the click to the end of the reads, without a gap.
    void progressStaysShownForTheWholeConnect()
    {
        ProgressVisibility progress(m_panel.get());
        qApp->installEventFilter(&progress);
        clickConnect();
        QTRY_COMPARE(sentCommands(), connectReads);
        QTRY_COMPARE(device()->busyLevel(), 0);
        qApp->removeEventFilter(&progress);
        QCOMPARE(int(device()->isOnline()), 1);
        QCOMPARE(progress.seen, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
        QVERIFY(progress.ownedByTheWindow);
    }

    void failuresEndOffline_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Commands>("commands");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The read that went unanswered, asked again before the flow gave
        // up (0 when every read was answered).
        QTest::addColumn<int>("askedAgain");
        QTest::newRow("no port in the table")
            << int(NoPort) << Commands{} << QStringLiteral("搜索设备")
            << QStringLiteral("通讯端口未找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查是否有程序占用通讯端口。") << 0;
        QTest::newRow("no unit answering") << int(Silent) << Commands{0x01} << QStringLiteral("搜索设备") << noDeviceText
                                           << 0x01;
        // Found by the probe, then silent: the link failed, whatever version
        // an earlier connect left in the status record.
        QTest::newRow("connect request unanswered")
            << int(SilentConnect) << Commands{0x01, 0x02, 0x03} << QStringLiteral("搜索设备") << noDeviceText << 0x02;
        QTest::newRow("software version 9")
            << int(OldVersion) << Commands{0x01, 0x02, 0x03} << QStringLiteral("搜索设备")
            << QStringLiteral("软件版本不对，请选择相对应的软件.") << 0;
        QTest::newRow("infrared table unanswered")
            << int(NoIrTable) << Commands{0x01, 0x02, 0xD3, 0xD7, 0xD5, 0x03} << QStringLiteral("连机")
            << QStringLiteral("读取参数出错.\n设备没有送回红外码表，设备已离线。") << 0xD5;
        QTest::newRow("setup block of a wrong length")
            << int(WrongSetupLength) << Commands{0x01, 0x02, 0xD3, 0x03} << QStringLiteral("连机")
            << QStringLiteral("读取参数出错.\n设备没有送回设置数据，设备已离线。") << 0xD3;
        // Every chunk asked for is answered naming one nobody asked for:
        // each such answer is garbled, so the chunk is asked for again, as
        // often as an unanswered read is.
        Commands garbledReads(connectReads.begin(), connectReads.begin() + 5);
        garbledReads.insert(garbledReads.end(), 8 * (1 + CRemoteDevice::SilentReadReposts), 0xF1);
        QTest::newRow("program chunks not the ones asked for")
            << int(OtherChunks) << garbledReads + Commands{0x03} << QStringLiteral("连机")
            << QStringLiteral("读取参数出错.\n设备没有送回当前程式，设备已离线。") << 0;
        const QString noPort = QStringLiteral("通讯端口未找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查是否有程序占用通讯端口。\n");
        QTest::newRow("port file missing") << int(MissingFile) << Commands{} << QStringLiteral("搜索设备")
                                           << noPort + QStringLiteral("COM1 (/nonexistent/ttyUSB0): 设备文件不存在") << 0;
        QTest::newRow("port no serial line") << int(NotSerial) << Commands{} << QStringLiteral("搜索设备")
                                             << noPort + QStringLiteral("COM1 (/dev/null): 不是串口设备") << 0;
        QTest::newRow("port held by another program")
            << int(Busy) << Commands{} << QStringLiteral("搜索设备")
            << noPort + QStringLiteral("COM1 (%1): 端口正被其他程序占用").arg(QString::fromStdString(m_link)) << 0;
        QTest::newRow("invalid program image")
            << int(BadImage) << connectReads + Commands{0x03} << QStringLiteral("连机")
            << QStringLiteral("读取参数出错.") << 0;
    }
    void failuresEndOffline()
    {
        QFETCH(int, kind);
        QFETCH(Commands, commands);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, askedAgain);
        switch (kind) {
        case NoPort:
            qputenv("VOXDESK_PORTS", "");
            break;
        case Silent:
            m_unit.setFault(Fault::NoReply, 0x01);
            break;
        case SilentConnect:
            m_unit.setFault(Fault::NoReply, 0x02);
            break;
        case OldVersion:
            m_unit.setVersion(9);
            break;
        case NoIrTable:
            m_unit.setFault(Fault::NoReply, 0xD5);
            break;
        case WrongSetupLength:
            m_unit.setFault(Fault::WrongLength, 0xD3);
            break;
        case OtherChunks:
            m_unit.setFault(Fault::WrongIndex, 0xF1);
            break;
        case MissingFile:
            qputenv("VOXDESK_PORTS", "1=/nonexistent/ttyUSB0");
            break;
        case NotSerial:
            qputenv("VOXDESK_PORTS", "1=/dev/null");
            break;
        case Busy:
            m_holder = ::open(m_link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            QVERIFY(m_holder >= 0 && ::flock(m_holder, LOCK_EX | LOCK_NB) == 0);
            break;
        case BadImage: {
            m_goodImage = m_unit.program(0);
            std::vector<std::uint8_t> image = m_goodImage;
            image[511] = 0x00;
            m_unit.setProgram(0, image);
            break;
        }
        }
        clickConnect();
        if (m_holder >= 0)
            ::close(m_holder);
        m_holder = -1;
        // The unit logs a request on its own thread, a moment after our
        // exchange of it may already have ended.
        if (askedAgain) {
            QTRY_COMPARE(runs(sentCommands()), commands);
            QVERIFY2(sentCommands().count(askedAgain) > 1, qPrintable(QString::number(askedAgain, 16)));
        } else {
            QTRY_COMPARE(sentCommands(), commands);
        }
        if (title.isEmpty()) {
            QVERIFY(m_warnings.isEmpty());
        } else {
            QCOMPARE(m_warnings.size(), 1);
            QCOMPARE(m_warnings[0].title, title);
            QCOMPARE(m_warnings[0].text, text);
            QVERIFY(!m_warnings[0].underProgress);
        }
        QTRY_COMPARE(int(device()->isOnline()), 0);
        QVERIFY(!toolBar()->hasOnlineLook());
        QTRY_VERIFY(!mainPortOpen());
        QVERIFY(connectButton()->isEnabled());
        QCOMPARE(device()->busyLevel(), 0);
    }

    void secondClickDuringTheFlowIsIgnored()
    {
        bool buttonWasDisabled = false;
        bool fired = false;
        // Runs inside one of the flow's waits, as a click would.
        QTimer::singleShot(150, toolBar(), [&] {
            fired = true;
            buttonWasDisabled = !connectButton()->isEnabled();
            QMetaObject::invokeMethod(toolBar(), "on_btnConnect_clicked", Qt::DirectConnection);
        });
        clickConnect();
        QVERIFY(fired);
        QVERIFY(buttonWasDisabled);
        QTRY_COMPARE(sentCommands(), connectReads);
        QCOMPARE(int(device()->isOnline()), 1);
    }

    // The unit's port goes away while online, or while the connect flow reads
    // the program: the session ends as after a disconnect, with one message
    // naming the port, and a unit that comes back gets nothing until the
    // user connects again.
    void lostPortEndsTheSession_data()
    {
        QTest::addColumn<bool>("duringRead");
        QTest::newRow("while online") << false;
        QTest::newRow("during the program read") << true;
    }
    void lostPortEndsTheSession()
    {
        QFETCH(bool, duringRead);
        // The main window's tick, which also looks at an idle line.
        QTimer tick;
        connect(&tick, &QTimer::timeout, [] { device()->broadcastTimeOut(); });
        tick.start(50);
        if (duringRead) {
            m_unit.setHangUpMs(300);
            m_unit.setFault(Fault::HangUp, 0xF1, 1);
            clickConnect();
        } else {
            clickConnect();
            QCOMPARE(int(device()->isOnline()), 1);
            device()->setStatusByte(0, 3);
            m_unit.stop();
        }
        QTRY_COMPARE(int(device()->isOnline()), 0);
        QTRY_COMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].title, QStringLiteral("连机"));
        QVERIFY2(m_warnings[0].text.contains(QLatin1String("COM1"))
                     && m_warnings[0].text.contains(QString::fromStdString(m_link)),
                 qPrintable(m_warnings[0].text));
        QVERIFY(!toolBar()->hasOnlineLook());
        QTRY_VERIFY(connectButton()->isEnabled());
        unsigned char status[62] = {};
        device()->statusRecord(status);
        QCOMPARE(int(status[0]), 0);

        // Back again, by itself: the editor stays off it.
        if (!duringRead)
            QVERIFY2(m_unit.start(m_link), m_unit.lastError().c_str());
        QTRY_VERIFY(!m_unit.ptyPath().empty());
        m_unit.clearFrames();
        device()->sendSubParam(1, 2);
        device()->sendDisconnect();
        QTRY_VERIFY(!appObject->protocol || !device()->busyCount());
        QVERIFY(sentCommands().isEmpty());
        QVERIFY(!mainPortOpen());

        // The user connects again and everything is read anew.
        m_unit.clearFaults();
        clickConnect();
        QTRY_COMPARE(sentCommands(), connectReads);
        QCOMPARE(int(device()->isOnline()), 1);
        QCOMPARE(m_warnings.size(), 1);
    }

    // Replies that come late, twice, or behind another command's reply: each
    // read is decided on its own exchange, and the model gets the unit's data.
    void connectsThroughReplyFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("setup block 250 ms late") << int(Fault::LateReply) << 0xD3 << 250;
        QTest::newRow("setup block again 60 ms later") << int(Fault::RepeatReply) << 0xD3 << 60;
        QTest::newRow("every reply again 30 ms later") << int(Fault::RepeatReply) << -1 << 30;
        QTest::newRow("RS-232 table behind a setup block reply") << int(Fault::ForeignFirst) << 0xD7 << 0;
        QTest::newRow("setup block cut, then whole") << int(Fault::CutThenWhole) << 0xD3 << 0;
        QTest::newRow("false header before the tables") << int(Fault::FalseHeader) << 0xD5 << 0;
    }
    void connectsThroughReplyFaults()
    {
        QFETCH(int, fault);
        QFETCH(int, command);
        QFETCH(int, delayMs);
        std::vector<std::uint8_t> setup(33);
        for (int i = 0; i < 33; ++i)
            setup[std::size_t(i)] = std::uint8_t(i + 1);
        // Bytes a frame carries as its own markers, inside the data.
        setup[4] = 0x44;
        setup[5] = 0x55;
        setup[6] = 0x66;
        m_unit.setSetupBlock(setup);
        m_unit.setReplyDelayMs(delayMs);
        m_unit.setRepeatDelayMs(delayMs);
        m_unit.setFault(Fault(fault), command);
        clickConnect();
        QTRY_COMPARE(sentCommands(), connectReads);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.isEmpty() ? QString() : m_warnings[0].text));
        QCOMPARE(int(device()->isOnline()), 1);
        QVERIFY(toolBar()->hasOnlineLook());
        unsigned char got[30];
        device()->setupRecord(got);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(got), 30),
                 QByteArray(reinterpret_cast<const char *>(setup.data()), 30));
        m_unit.clearFaults();
    }

    // 断开 at a unit that no longer answers, with edits still queued: the
    // queue gets its short drain, then what is left is dropped and the
    // disconnect request goes out last.
    void disconnectAtASilentUnitWithAFullQueue()
    {
        clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        m_unit.setSilentAfter(0);
        m_unit.clearFrames();
        for (int i = 0; i < 20; ++i)
            device()->sendSubParam(i % 4, 50 + i);
        clickConnect();
        QTRY_VERIFY(!m_unit.frames().empty() && m_unit.frames().back().command == 0x03);
        const Commands sent = sentCommands();
        QCOMPARE(sent.count(0x03), 1);
        // Some of the twelve the queue holds went out, not all of them.
        QVERIFY2(sent.size() < 12 + 1, qPrintable(QString::number(sent.size())));
        QCOMPARE(int(device()->isOnline()), 0);
        QVERIFY(!toolBar()->hasOnlineLook());
        QTRY_VERIFY(!mainPortOpen());
        QVERIFY(m_warnings.isEmpty());
        m_unit.setSilentAfter(-1);
    }

    // A unit that stops answering while connected: the program entry reads
    // go unanswered, the session ends with one message naming the port, and
    // the next connect reads everything again, the version included.
    void unitFallingSilentEndsTheSession()
    {
        clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        m_unit.setSilentAfter(0, 3000, 9);
        m_unit.clearFrames();
        QTest::mouseClick(button(toolBar(), "btnDevice"), Qt::LeftButton);
        QTRY_COMPARE(int(device()->isOnline()), 0);
        QTRY_COMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].title, QStringLiteral("连机"));
        QVERIFY2(m_warnings[0].text.contains(QStringLiteral("COM1 (%1)").arg(QString::fromStdString(m_link)))
                     && m_warnings[0].text.contains(QStringLiteral("没有回应")),
                 qPrintable(m_warnings[0].text));
        QVERIFY(!toolBar()->hasOnlineLook());
        QTRY_VERIFY(!mainPortOpen());
        // The entry reads stopped with the session.
        const int sent = sentCommands().size();
        QTest::qWait(300);
        QCOMPARE(sentCommands().size(), sent);

        QTRY_VERIFY_WITH_TIMEOUT(!m_unit.isSilent(), 5000);
        m_warnings.clear();
        m_unit.clearFrames();
        clickConnect();
        QTRY_COMPARE(sentCommands(), (Commands{0x01, 0x02, 0x03}));
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].text, QStringLiteral("软件版本不对，请选择相对应的软件."));
        QCOMPARE(int(device()->isOnline()), 0);
        m_unit.setSilentAfter(-1);
    }

    void connectReplyWithinTheProtocolsWait()
    {
        // The protocol waits 300 ms for the answer; the flow decides on it.
        m_unit.setReplyDelayMs(280);
        m_unit.setFault(Fault::LateReply, 0x02, 1);
        clickConnect();
        QCOMPARE(sentCommands(), connectReads);
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(int(device()->isOnline()), 1);
        QVERIFY(toolBar()->hasOnlineLook());
    }

    void replyAfterTheFlowGaveUpNeverTurnsItOnline()
    {
        // Later than every ask of the flow waits.
        m_unit.setReplyDelayMs(3000);
        m_unit.setFault(Fault::LateReply, 0x02);
        clickConnect();
        m_unit.clearFaults();
        // The disconnect's exchange may end before the unit has read it.
        QTRY_COMPARE(runs(sentCommands()), (Commands{0x01, 0x02, 0x03}));
        QVERIFY(sentCommands().count(0x02) > 1);
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings[0].text, noDeviceText);
        QCOMPARE(int(device()->isOnline()), 0);
        // The port is closed: the late answer has nobody to reach.
        QVERIFY(!mainPortOpen());
        QVERIFY(!toolBar()->hasOnlineLook());
        // Every answer (the connects, then the disconnect) went out after the flow ended.
        QTRY_COMPARE_WITH_TIMEOUT(int(m_unit.answersWaiting()), 0, 10000);
        QCOMPARE(int(device()->isOnline()), 0);

        // The next click finds the unit answering in time and reads it all,
        // whatever the late answer left on the line.
        m_unit.clearFrames();
        m_warnings.clear();
        clickConnect();
        QCOMPARE(sentCommands(), connectReads);
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(int(device()->isOnline()), 1);
        QVERIFY(toolBar()->hasOnlineLook());
    }

    void toolBarWaitsForTheFlow_data()
    {
        QTest::addColumn<bool>("unitAnswers");
        QTest::newRow("unit answering") << true;
        QTest::newRow("no unit") << false;
    }

    void toolBarWaitsForTheFlow()
    {
        QFETCH(bool, unitAnswers);
        if (!unitAnswers)
            m_unit.setFault(Fault::NoReply, 0x01);
        bool progressShown = false;
        bool aboutOpened = false;
        // Inside the search phase, while the busy level is still 0.
        QTimer::singleShot(150, toolBar(), [&] {
            progressShown = visibleWindow<QProgressDialog>() != nullptr;
            // Closes the About box should it open inside the flow's wait.
            QTimer::singleShot(300, toolBar(), [&] {
                if (auto *about = visibleWindow<DialogAbout>()) {
                    aboutOpened = true;
                    about->reject();
                }
            });
            QTest::mouseClick(button(toolBar(), "btnlanguage"), Qt::LeftButton);
            QMetaObject::invokeMethod(toolBar(), "on_btnlanguage_clicked", Qt::DirectConnection);
            QMetaObject::invokeMethod(toolBar(), "on_btnFile_clicked", Qt::DirectConnection);
        });
        clickConnect();
        QVERIFY(progressShown);
        QVERIFY(!aboutOpened);
        QVERIFY(m_panel->page("Formdevicesetup")->isHidden());
        QCOMPARE(int(device()->isOnline()), unitAnswers ? 1 : 0);
        QCOMPARE(m_warnings.size(), unitAnswers ? 0 : 1);
        // After the flow the buttons work again.
        QTimer::singleShot(0, toolBar(), [&] {
            if (auto *about = visibleWindow<DialogAbout>()) {
                aboutOpened = true;
                about->reject();
            }
        });
        QTest::mouseClick(button(toolBar(), "btnlanguage"), Qt::LeftButton);
        QVERIFY(aboutOpened);
    }

    // The flow's button is disabled while its box shows; once the flow ends
    // the keyboard focus is on a control again and Tab goes on from there.
    void focusReturnsAfterTheFlow_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<bool>("onlineFirst");
        QTest::addColumn<bool>("unitSilent");
        QTest::newRow("连接") << "btnConnect" << false << false;
        QTest::newRow("连接, no unit answering") << "btnConnect" << false << true;
        QTest::newRow("断开") << "btnConnect" << true << false;
        QTest::newRow("程式管理") << "btnDevice" << true << false;
    }

    void focusReturnsAfterTheFlow()
    {
        QFETCH(QString, buttonName);
        QFETCH(bool, onlineFirst);
        QFETCH(bool, unitSilent);
        if (onlineFirst) {
            clickConnect();
            QCOMPARE(int(device()->isOnline()), 1);
        }
        if (unitSilent)
            m_unit.setFault(Fault::NoReply, 0x01);
        QApplication::setActiveWindow(m_panel.get());
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        QPushButton *start = button(toolBar(), buttonName.toLatin1().constData());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_COMPARE(device()->busyLevel(), 0);
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused->window(), m_panel.get());
        QVERIFY2(focused->isEnabled() && focused->isVisible(), qPrintable(focused->objectName()));
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != focused);
        QVERIFY2(next->isEnabled() && next->isVisible(), qPrintable(next->objectName()));
    }

    void programEntryReadShowsItsProgress()
    {
        clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        bool progressShown = false;
        QTimer::singleShot(150, toolBar(), [&] { progressShown = visibleWindow<QProgressDialog>() != nullptr; });
        QTest::mouseClick(button(toolBar(), "btnDevice"), Qt::LeftButton);
        QVERIFY(progressShown);
        QVERIFY(!visibleWindow<QProgressDialog>());
    }

    // Replies lost, garbled or with a bad checksum at random, from the first
    // frame on, seed after seed: every connect ends online with the unit's
    // values and no message. Three seeds a row unless VOXDESK_LOSSY_SEEDS
    // asks for more (20 before a change to the link is merged).
    void connectsOnALossyLine_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("oneIn");
        QTest::addColumn<int>("firstSeed");
        QTest::newRow("1 reply in 10 lost") << int(Fault::NoReply) << 10 << 1;
        QTest::newRow("1 in 20 garbled") << int(Fault::Garble) << 20 << 101;
        QTest::newRow("1 in 20 with a bad checksum") << int(Fault::BadChecksum) << 20 << 204;
    }
    void connectsOnALossyLine()
    {
        QFETCH(int, fault);
        QFETCH(int, oneIn);
        QFETCH(int, firstSeed);
        const int seeds = std::max(qEnvironmentVariableIntValue("VOXDESK_LOSSY_SEEDS"), 3);
        std::vector<std::uint8_t> setup(33);
        for (int i = 0; i < 33; ++i)
            setup[std::size_t(i)] = std::uint8_t(40 + i);
        m_unit.setSetupBlock(setup);
        const auto spoil = [&](int share) {
            if (Fault(fault) == Fault::NoReply)
                m_unit.setLostReplies(share);
            else
                m_unit.setRandomFault(Fault(fault), share);
        };
        for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            const QByteArray where = "seed " + QByteArray::number(seed);
            m_unit.setSeed(unsigned(seed));
            spoil(oneIn);
            clickConnect();
            spoil(0);
            QVERIFY2(m_warnings.isEmpty(), qPrintable(where + ": " + (m_warnings.isEmpty() ? QString() : m_warnings[0].text)));
            QVERIFY2(device()->isOnline() == 1 && toolBar()->hasOnlineLook(), where.constData());
            unsigned char got[30];
            device()->setupRecord(got);
            QVERIFY2(std::equal(got, got + 30, setup.begin()), where.constData());
            clickConnect();
            QTRY_VERIFY(!mainPortOpen());
            QCOMPARE(int(device()->isOnline()), 0);
        }
    }

    // A unit that stops answering behind its open port (switched off, or
    // its cable pulled at the far end) is found out within about 3 s,
    // whether the line is idle or carries only the user's edits: offline,
    // with one message saying it does not answer.
    void mutedUnitIsOfflineSoon_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::newRow("idle") << false;
        QTest::newRow("while the user writes") << true;
    }
    void mutedUnitIsOfflineSoon()
    {
        QFETCH(bool, writing);
        const std::unique_ptr<QTimer> tick = mainTick();
        clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        // The session's first probe has been answered.
        QTRY_VERIFY(framesOf(ProbeCommand) > 0 && !appObject->protocol->isBusy());
        m_unit.clearFrames();
        m_unit.setSilentAfter(0);
        QElapsedTimer muted;
        muted.start();
        int edits = 0;
        QTimer user;
        connect(&user, &QTimer::timeout, [&edits] {
            device()->sendSubParam(edits % 4, 10 + edits);
            ++edits;
        });
        if (writing)
            user.start(800);
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 0, 10000);
        const qint64 ms = muted.elapsed();
        user.stop();
        QVERIFY2(ms <= 3500, qPrintable(QString::number(ms)));
        QTRY_COMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings[0].text.contains(QStringLiteral("COM1 (%1)").arg(QString::fromStdString(m_link)))
                     && m_warnings[0].text.contains(QStringLiteral("没有回应")),
                 qPrintable(m_warnings[0].text));
        QVERIFY(!toolBar()->hasOnlineLook());
        QTRY_VERIFY(!mainPortOpen());
        if (writing)
            QVERIFY2(framesOf(0xB0) >= 2, qPrintable(QString::number(framesOf(0xB0))));
        m_unit.setSilentAfter(-1);
    }

    // A unit that ignores the probe but answers everything else keeps its
    // session, on a line that loses one reply in ten: through the program
    // entries' read and the idle line after it, asked by the probe.
    void unitIgnoringTheProbeKeepsItsSession()
    {
        const std::unique_ptr<QTimer> tick = mainTick();
        m_unit.setIgnoredCommands({ProbeCommand});
        clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        const std::uint32_t lost = session()->lostSessions();
        m_unit.setSeed(5);
        m_unit.setLostReplies(10);
        QTest::mouseClick(button(toolBar(), "btnDevice"), Qt::LeftButton);
        QTRY_COMPARE(device()->busyLevel(), 0);
        m_unit.clearFrames();
        // The idle line's probe goes unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(framesOf(ProbeCommand) > 0 && !appObject->protocol->isBusy(), 10000);
        QCOMPARE(int(device()->isOnline()), 1);
        QCOMPARE(session()->lostSessions(), lost);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.isEmpty() ? QString() : m_warnings[0].text));
        // Still answered: an edit is taken.
        m_unit.setLostReplies(0);
        QCOMPARE(device()->sendSubParam(1, 77), 1);
        QTRY_COMPARE(m_unit.parameter(0xB0, 1), 77);
        QCOMPARE(int(device()->isOnline()), 1);
    }

    // The idle line is asked after about 2 s without a word, and the
    // probe's reply changes nothing in the model or on screen.
    void idleProbeChangesNothing()
    {
        const std::unique_ptr<QTimer> tick = mainTick();
        clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        QTRY_VERIFY(framesOf(ProbeCommand) > 0 && !appObject->protocol->isBusy());
        unsigned char status[62] = {};
        unsigned char setup[30] = {};
        device()->statusRecord(status);
        device()->setupRecord(setup);
        const int busy = device()->busyCount();
        const QString shown = statusLine()->statusText();
        m_unit.clearFrames();
        QElapsedTimer idle;
        idle.start();
        QTRY_VERIFY_WITH_TIMEOUT(framesOf(ProbeCommand) > 0 && !appObject->protocol->isBusy(), 5000);
        QVERIFY2(idle.elapsed() >= 1500, qPrintable(QString::number(idle.elapsed())));
        QVERIFY(sentCommands().isEmpty());
        unsigned char statusAfter[62] = {};
        unsigned char setupAfter[30] = {};
        device()->statusRecord(statusAfter);
        device()->setupRecord(setupAfter);
        QVERIFY(std::equal(status, status + 62, statusAfter));
        QVERIFY(std::equal(setup, setup + 30, setupAfter));
        QCOMPARE(int(device()->busyCount()), busy);
        QCOMPARE(statusLine()->statusText(), shown);
        QVERIFY(m_warnings.isEmpty());
    }

private:
    enum Kind { NoPort, Silent, SilentConnect, OldVersion, NoIrTable, BadImage, WrongSetupLength, OtherChunks,
                MissingFile, NotSerial, Busy };

    FormToolButton *toolBar() const { return m_panel->form()->formtoolbutton; }
    QPushButton *connectButton() const { return button(toolBar(), "btnConnect"); }
    CWidgetStatus *statusLine() const { return toolBar()->statusLine(); }
    void clickConnect() { QTest::mouseClick(connectButton(), Qt::LeftButton); }

    static bool mainPortOpen() { return appObject->port->isOpen(); }

    // The commands in order, each run of one command as one.
    static Commands runs(const Commands &commands)
    {
        Commands out;
        for (int c : commands)
            if (out.isEmpty() || out.last() != c)
                out << c;
        return out;
    }

    // The main window's tick, which also watches the idle line.
    static std::unique_ptr<QTimer> mainTick()
    {
        auto tick = std::make_unique<QTimer>();
        connect(tick.get(), &QTimer::timeout, [] { device()->broadcastTimeOut(); });
        tick->start(50);
        return tick;
    }

    static ILinkSession *session() { return dynamic_cast<ILinkSession *>(device()); }

    int framesOf(int command) const
    {
        const std::vector<unitemu::LoggedFrame> frames = m_unit.frames();
        return int(std::count_if(frames.begin(), frames.end(),
                                 [command](const unitemu::LoggedFrame &f) { return f.command == command; }));
    }

    // What the flows sent, the link's own probes of a silent unit aside.
    Commands sentCommands() const
    {
        Commands out;
        for (const unitemu::LoggedFrame &f : m_unit.frames())
            if (f.command != ProbeCommand)
                out << f.command;
        return out;
    }
    static constexpr int ProbeCommand = 0x00;

    // The programs whose entries were asked for, each once, lowest first.
    QList<int> entriesAsked() const
    {
        QList<int> programs;
        for (const unitemu::LoggedFrame &f : m_unit.frames())
            if (f.command == 0xF6 && !f.data.empty())
                programs << f.data[0];
        std::sort(programs.begin(), programs.end());
        programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
        return programs;
    }

    static QList<int> everyProgram()
    {
        QList<int> all;
        for (int p = 1; p <= unitemu::kProgramCount; ++p)
            all << p;
        return all;
    }

    QTemporaryDir m_dir;
    std::string m_link;
    QByteArray m_portTable;
    UnitEmulator m_unit;
    std::unique_ptr<ListenerHost> m_host;
    std::unique_ptr<CWidgetDevice> m_panel;
    QVector<Warning> m_warnings;
    std::vector<std::uint8_t> m_goodImage;
    int m_holder = -1;
};

QTEST_MAIN(TestConnectFlow)
#include "tst_connect_flow.moc"
