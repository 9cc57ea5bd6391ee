// What reaches the unit as a session starts and ends and as the set in use
// changes, across the whole window on the emulated unit: 断开 sends the edit
// its click commits and drains the queue before its goodbye, a hot key
// pressed while the unit is still being read sends nothing made from the
// editor's own values, a band edit the full queue refused at the sing/dance
// switch still reaches its own set, and every page reads setup byte 14 as
// the mode strip does.
#include "CGlobalShortcut.h"
#include "CHALDENQ.h"
#include "CProtocol.h"
#include "CWidgetOutChannel.h"
#include "ChannelIndex.h"
#include "DeviceSetupBlock.h"
#include "Form3Vol.h"
#include "FlowPace.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "PageTestKit.h"
#include "RealPace.h"
#include "ProgramImage.h"
#include "ProtocolCommandTable.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <iterator>

using windowpages::pageCases;

namespace {
constexpr int Disconnect = 0x03;
constexpr int MusicVolumeId = 0;
// The quick volumes' writes, and how long a slow unit takes to answer them.
constexpr int VolumeWrites[] = {ProtocolCommand::MainParam, ProtocolCommand::EffectParam};
constexpr int SlowAnswerMs = 120;
// A unit so slow at volume writes that the goodbye leaves some behind.
constexpr int DroppingUnitMs = 150;
constexpr int PressEveryMs = 70;
constexpr int SingStep = 10;
constexpr int DanceStep = 50;

enum Page { Microphone = 0, Sub = 2, Centre = 3, Main = 5, DeviceSetup = 6 };

int countOf(const std::vector<unitemu::LoggedFrame> &frames, int command)
{
    return int(std::count_if(frames.begin(), frames.end(),
                             [command](const unitemu::LoggedFrame &f) { return f.command == command; }));
}

QString bytes(const unitemu::LoggedFrame &f)
{
    QString s = QString::asprintf("%02X", f.command);
    for (std::uint8_t b : f.data)
        s += QString::asprintf(" %02X", b);
    return s;
}

QStringList bytesOf(const std::vector<unitemu::LoggedFrame> &frames)
{
    QStringList all;
    for (const auto &f : frames)
        all << bytes(f);
    return all;
}

bool seen(const QWidget *w)
{
    return w->isVisible() && !w->visibleRegion().isEmpty();
}

bool isBand(const unitemu::LoggedFrame &f, int ch, int band)
{
    return f.command == ProtocolCommand::PeqBand && f.data.size() > 5 && f.data[0] == ch && f.data[1] == band;
}

// The test that keeps the program's pauses: it times the drain before the
// goodbye. The others connect and disconnect at a short pace.
const std::initializer_list<const char *> realPaceTests = {
    "disconnectAtASlowUnitDrainsThenSaysGoodbyeLast",
};
} // namespace

class TestSessionEdits : public QObject
{
    Q_OBJECT

    WholeWindow m_app;
    QPointer<FlowPace> m_pace;

    IDEVICE *device() const { return m_app.online.device(); }
    unitemu::UnitEmulator &unit() { return m_app.online.unit(); }
    CWidgetDevice *panel() const { return m_app.panel(); }
    FormToolButton *toolBar() const { return panel()->form()->formtoolbutton; }
    QPushButton *connectButton() const { return toolBar()->findChild<QPushButton *>(QStringLiteral("btnConnect")); }
    void show(int page) { windowpages::showPage(panel(), m_app.online, pageCases[page]); }

    // 连接 or 断开, as the user clicks it; the flow runs inside the click.
    void clickConnect() { QTest::mouseClick(connectButton(), Qt::LeftButton); }

    // The flows' progress boxes take the window's activation; the pages act
    // only on focused controls.
    bool activate()
    {
        m_app.window->activateWindow();
        return QTest::qWaitForWindowActive(m_app.window.get());
    }

    bool connectWindow()
    {
        if (device()->isOnline() == 0)
            clickConnect();
        return QTest::qWaitFor([this] { return device()->isOnline() > 0; }, 15000) && activate();
    }

    bool disconnectWindow()
    {
        if (device()->isOnline() > 0)
            clickConnect();
        return QTest::qWaitFor([this] { return device()->isOnline() == 0 && connectButton()->isEnabled(); }, 15000);
    }

    // The box of that name the user sees now.
    QAbstractSpinBox *seenBox(const QString &name) const
    {
        for (auto *b : m_app.window->findChildren<QAbstractSpinBox *>(name))
            if (seen(b))
                return b;
        return nullptr;
    }

    CWidgetOutChannel *shownOutputPanel() const
    {
        for (CWidgetOutChannel *p : m_app.window->findChildren<CWidgetOutChannel *>())
            if (auto *b = p->findChild<QWidget *>(QStringLiteral("btnOutEQBypass")); b && seen(b))
                return p;
        return nullptr;
    }

    QAbstractButton *modeButton(const char *name) const { return windowpages::modeButton(m_app.window.get(), name); }

    // The main output's first band gain box, in the manual sing set, once
    // the unit holds 1.0 dB there; null when any of that failed.
    QDoubleSpinBox *mainBandGainAtOneDb()
    {
        show(Main);
        if (!windowpages::pickManualSing(m_app.window.get(), m_app.online))
            return nullptr;
        CWidgetOutChannel *out = shownOutputPanel();
        auto *gain = out ? out->findChild<QDoubleSpinBox *>(QStringLiteral("spbxOutEQGain")) : nullptr;
        if (!gain || !seen(gain) || !pagetest::typeInto(gain, QStringLiteral("1")))
            return nullptr;
        m_app.online.tickUntilQuiet(6);
        return gain;
    }

    // The unit stops reading, and the queue fills up behind it.
    void stallWithAFullQueue()
    {
        unit().setStalled(true);
        for (int i = 0; i < 40; ++i)
            device()->sendEffectParam(0, i % 2);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.open());
        m_app.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
        QVERIFY(connectWindow());
        m_app.warnings.clear();
    }

    void cleanupTestCase() { m_app.close(); }

    void init()
    {
        if (!pacetest::runsAtRealPace(realPaceTests))
            m_pace = new FlowPace(0.05, m_app.window.get());
        QVERIFY(connectWindow());
        m_app.online.drain();
        unit().clearFrames();
    }

    void cleanup()
    {
        delete m_pace;
        unit().clearFaults();
        unit().setStalled(false);
        m_app.warnings.clear();
    }

    // A number typed and then 断开 clicked: the click commits it, the unit
    // hears it (as a Return would have sent it), and the disconnect request
    // goes last.
    void disconnectSendsTheEditItsClickCommits_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QTest::newRow("centre direct level") << int(Centre) << "spinBox_direct" << "-4" << "-12";
        QTest::newRow("band gain") << int(Microphone) << "spbxOutEQGain_2" << "-4.5" << "2";
        QTest::newRow("effect volume") << int(Microphone) << "spinBox_effectvol" << "-6" << "-14";
        QTest::newRow("music maximum") << int(DeviceSetup) << "spinbox_music_max" << "-5" << "-9";
    }
    void disconnectSendsTheEditItsClickCommits()
    {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, other);
        // In automatic mode the unit picks the set, and the set levels are covered.
        show(Main);
        QTest::mouseClick(modeButton("pushButtonman"), Qt::LeftButton);
        show(page);
        QAbstractSpinBox *typed = seenBox(box);
        QVERIFY2(typed, qPrintable(box));
        // What the number sends when Return commits it.
        QVERIFY(pagetest::typeInto(typed, other));
        m_app.online.tickUntilQuiet(6);
        QVERIFY(pagetest::typeInto(typed, text));
        const auto byReturn = m_app.online.tickUntilQuiet(6);
        QVERIFY(!byReturn.empty());
        const QString expected = bytes(byReturn.back());
        QVERIFY(pagetest::typeInto(typed, other));
        m_app.online.tickUntilQuiet(6);

        QVERIFY(pagetest::focus(typed));
        typed->selectAll();
        QTest::keyClick(typed, Qt::Key_Delete);
        QTest::keyClicks(typed, text);
        clickConnect();
        QTRY_VERIFY(device()->isOnline() == 0 && connectButton()->isEnabled());
        const QStringList sent = bytesOf(unit().frames());
        QVERIFY2(sent.contains(expected), qPrintable(sent.join(QLatin1String(", "))));
        QCOMPARE(sent.last(), QStringLiteral("03"));
        QCOMPARE(sent.count(QStringLiteral("03")), 1);
    }

    // 断开 at a unit that answers slowly, with the queue full of hot-key
    // steps and more pressed meanwhile: the window stays online while the
    // queue drains for about a second, then the rest is dropped and the
    // disconnect request is the last the unit hears.
    void disconnectAtASlowUnitDrainsThenSaysGoodbyeLast()
    {
        unit().setReplyDelayMs(SlowAnswerMs);
        for (int command : VolumeWrites)
            unit().setFault(unitemu::Fault::LateReply, command);
        const QList<CGlobalShortcut *> keys = m_app.window->findChild<Form3Vol *>()->hotKeys();
        QCOMPARE(keys.size(), 6);
        QTimer presser;
        int next = 0;
        connect(&presser, &QTimer::timeout, this, [&] { emit keys[next++ % 2]->activated(); });
        presser.start(5);
        const auto *protocol = dynamic_cast<const CProtocol *>(appObject->protocol);
        QVERIFY(protocol);
        QTRY_VERIFY_WITH_TIMEOUT(protocol->queuedCount() >= CProtocol::MaxQueued - 1, 10000);
        unit().clearFrames();

        bool onlineWhileDraining = false;
        QTimer::singleShot(400, this, [&] { onlineWhileDraining = device()->isOnline() == 1 && toolBar()->hasOnlineLook(); });
        QElapsedTimer clock;
        clock.start();
        clickConnect();
        const qint64 tookMs = clock.elapsed();
        presser.stop();
        QTRY_VERIFY(device()->isOnline() == 0 && !protocol->isBusy());
        const auto frames = unit().frames();
        QVERIFY(!frames.empty());
        QCOMPARE(int(frames.back().command), Disconnect);
        QCOMPARE(countOf(frames, Disconnect), 1);
        const int volumes = countOf(frames, VolumeWrites[0]) + countOf(frames, VolumeWrites[1]);
        // Drained: several writes went out; cut short: far fewer than queued.
        QVERIFY2(volumes >= 3 && volumes < CProtocol::MaxQueued, qPrintable(QString::number(volumes)));
        QVERIFY2(tookMs >= 800 && tookMs < 4000, qPrintable(QString::number(tookMs)));
        QVERIFY(onlineWhileDraining);
        QVERIFY(!toolBar()->hasOnlineLook());
    }

    // At a unit that answers volume writes late, a music hot key pressed
    // thirty times, then 断开: what the goodbye dropped never reached the
    // unit, and the offline strip shows the last step the unit took.
    void droppedStepsLeaveTheScreenWhereTheUnitIs()
    {
        auto *strip = m_app.window->findChild<Form3Vol *>();
        const QList<CGlobalShortcut *> keys = strip->hotKeys();
        QCOMPARE(keys.size(), 6);
        constexpr int Presses = 30;
        // Music down or up, whichever has the room.
        CGlobalShortcut *key = keys[strip->musicVolume() >= Presses ? 0 : 1];
        unit().setReplyDelayMs(DroppingUnitMs);
        unit().setFault(unitemu::Fault::LateReply, ProtocolCommand::MainParam);
        unit().clearFrames();
        int pressed = 0;
        QTimer presser;
        connect(&presser, &QTimer::timeout, this, [&] {
            if (pressed < Presses && ++pressed)
                emit key->activated();
        });
        // Each press its own send, faster than the unit takes them.
        presser.start(PressEveryMs);
        QTRY_COMPARE_WITH_TIMEOUT(pressed, Presses, 10000);
        presser.stop();
        clickConnect();
        QTRY_VERIFY(device()->isOnline() == 0 && connectButton()->isEnabled());
        unit().clearFaults();
        const QList<int> took = OnlineUnit::sentValues(unit().frames(), ProtocolCommand::MainParam, MusicVolumeId);
        QVERIFY(!took.isEmpty());
        QCOMPARE(int(strip->musicVolume()), took.last());
        QCOMPARE(pagetest::child<QSlider>(strip, QStringLiteral("sldrmusicvol"))->value(), took.last());
    }

    // The unit's music is silent. A music hot key pressed while the connect
    // still reads the unit sends no step made from the editor's own start
    // value, whether the read then succeeds or gives up.
    void hotKeyWhileConnectingSendsNothingFromDefaults_data()
    {
        QTest::addColumn<bool>("setupAnswered");
        QTest::newRow("setup read answered") << true;
        QTest::newRow("setup read never answered") << false;
    }
    void hotKeyWhileConnectingSendsNothingFromDefaults()
    {
        QFETCH(bool, setupAnswered);
        QVERIFY(disconnectWindow());
        std::vector<std::uint8_t> playing = unit().program(0);
        playing[std::size_t(ProgramImageLayout::offsetOf(ProgramImageLayout::Field::MusicVolume))] = 0;
        unit().setProgram(0, playing);
        if (!setupAnswered)
            unit().setFault(unitemu::Fault::NoReply, ProtocolCommand::SetupBlockRead);
        unit().clearFrames();
        const QList<CGlobalShortcut *> keys = m_app.window->findChild<Form3Vol *>()->hotKeys();
        QTimer watcher;
        bool pressed = false;
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (pressed || countOf(unit().frames(), ProtocolCommand::SetupBlockRead) == 0)
                return;
            pressed = true;
            emit keys[1]->activated(); // music up
        });
        watcher.start(2);
        clickConnect();
        watcher.stop();
        QVERIFY(pressed);
        QCOMPARE(int(device()->isOnline()), setupAnswered ? 1 : 0);
        // All the unit heard since the click, and the ticks after it.
        const auto frames = setupAnswered ? m_app.online.tickUntilQuiet(4) : unit().frames();
        QVERIFY2(OnlineUnit::sentValues(frames, ProtocolCommand::MainParam, MusicVolumeId).isEmpty(),
                 qPrintable(bytesOf(frames).join(QLatin1String(", "))));
        if (setupAnswered)
            QCOMPARE(int(m_app.window->findChild<Form3Vol *>()->musicVolume()), 0);
    }

    // A band gain typed and committed by the click on 热舞 while the queue is
    // full: its send is refused before the switch. It never goes into the
    // dance set, and once the unit is back on 演唱 it reaches it there.
    void bandEditRefusedAtTheSwitchReachesItsOwnSet()
    {
        QDoubleSpinBox *gain = mainBandGainAtOneDb();
        QVERIFY(gain);
        QAbstractButton *sing = modeButton("pushButtonsing");
        QAbstractButton *dance = modeButton("pushButtondance");

        QVERIFY(pagetest::focus(gain));
        gain->selectAll();
        QTest::keyClicks(gain, QStringLiteral("-4.4"));
        stallWithAFullQueue();
        QTest::mouseClick(dance, Qt::LeftButton);
        unit().setStalled(false);
        std::vector<unitemu::LoggedFrame> inDance;
        for (int i = 0; i < 20; ++i)
            for (const auto &f : m_app.online.tickUntilQuiet(1))
                inDance.push_back(f);
        for (const auto &f : inDance)
            QVERIFY2(!isBand(f, ChannelIndex::Main, 0), qPrintable(QLatin1String("into the dance set: ") + bytes(f)));

        QTest::mouseClick(sing, Qt::LeftButton);
        const auto back = m_app.online.tickUntilQuiet(8);
        QStringList afterSwitch;
        bool switched = false;
        for (const auto &f : back) {
            switched = switched || bytes(f) == QStringLiteral("D1 0E 00");
            if (switched && isBand(f, ChannelIndex::Main, 0))
                afterSwitch << bytes(f);
        }
        QVERIFY2(switched, qPrintable(bytesOf(back).join(QLatin1String(", "))));
        QVERIFY2(!afterSwitch.isEmpty(), qPrintable(bytesOf(back).join(QLatin1String(", "))));
        const auto last = std::find_if(back.rbegin(), back.rend(),
                                       [](const unitemu::LoggedFrame &f) { return isBand(f, ChannelIndex::Main, 0); });
        QVERIFY(last != back.rend());
        QCOMPARE(last->data[4] | (last->data[5] << 8), 106); // -4.4 dB
        QCOMPARE(gain->value(), -4.4);
    }

    // A band gain committed while the queue is full behind a unit that has
    // stopped reading, then 断开: the goodbye lets its send go, and the
    // offline panel shows the gain the unit last took.
    void droppedBandEditLeavesThePanelWhereTheUnitIs()
    {
        QDoubleSpinBox *gain = mainBandGainAtOneDb();
        QVERIFY(gain);
        constexpr int TookBefore = 160; // 1.0 dB
        QCOMPARE(device()->peqGain(ChannelIndex::Main, 0), TookBefore);
        unit().clearFrames();

        stallWithAFullQueue();
        QVERIFY(pagetest::typeInto(gain, QStringLiteral("-4.4")));
        QTRY_COMPARE(device()->peqGain(ChannelIndex::Main, 0), 106);
        clickConnect();
        QTRY_VERIFY(device()->isOnline() == 0 && connectButton()->isEnabled());
        unit().setStalled(false);
        QTRY_VERIFY(!unit().frames().empty() && unit().frames().back().command == Disconnect);

        const auto frames = unit().frames();
        const auto last = std::find_if(frames.rbegin(), frames.rend(),
                                       [](const unitemu::LoggedFrame &f) { return isBand(f, ChannelIndex::Main, 0); });
        const int took = last == frames.rend() ? TookBefore : last->data[4] | (last->data[5] << 8);
        QCOMPARE(device()->peqGain(ChannelIndex::Main, 0), took);
        QCOMPARE(gain->value(), (took - 150) / 10.0);
    }

    // Setup byte 14 as the unit reports it: 0 is the sing set, 1 and a level
    // such as the setup page's dance volume are the dance set. The mode
    // strip lights it, and the centre, main and sub pages show that set's
    // values and write their edits into it. The sub page's mode list shows
    // the unit's mode after the program's load.
    void everyPageReadsTheSetAsTheStripDoes_data()
    {
        QTest::addColumn<int>("byte14");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("41") << 41;
    }
    void everyPageReadsTheSetAsTheStripDoes()
    {
        QFETCH(int, byte14);
        const bool danceSet = byte14 != 0;
        using ProgramImageLayout::SetField;
        using ProgramImageLayout::ProgramSet;
        struct SetPage {
            Page page;
            const char *slider;
            const char *box;
            SetField field;
        };
        const SetPage pages[] = {
            {Centre, "sldr_direct", "spinBox_direct", SetField::CentreDirectVolume},
            {Main, "sldr_direct", "spinBox_direct", SetField::MainDirectVolume},
            {Sub, "sldr_directgain", "spinBox_direct_gain", SetField::SubDirectVolume},
        };

        QVERIFY(disconnectWindow());
        std::vector<std::uint8_t> setup = unit().setupBlock();
        setup[SetupIndex::DanceFlag] = std::uint8_t(byte14);
        setup[SetupIndex::OperationMode] = 1;
        unit().setSetupBlock(setup);
        std::vector<std::uint8_t> playing = unit().program(0);
        for (const SetPage &p : pages) {
            playing[std::size_t(ProgramImageLayout::offsetOf(ProgramImageLayout::fieldOf(p.field, ProgramSet::Sing)))] =
                SingStep;
            playing[std::size_t(ProgramImageLayout::offsetOf(ProgramImageLayout::fieldOf(p.field, ProgramSet::Dance)))] =
                DanceStep;
        }
        unit().setProgram(0, playing);
        QVERIFY(connectWindow());
        m_app.online.tickUntilQuiet(4);

        QCOMPARE(modeButton("pushButtondance")->isChecked(), danceSet);
        QCOMPARE(modeButton("pushButtonsing")->isChecked(), !danceSet);
        const ProgramSet inUse = danceSet ? ProgramSet::Dance : ProgramSet::Sing;
        const ProgramSet other = danceSet ? ProgramSet::Sing : ProgramSet::Dance;
        for (const SetPage &p : pages) {
            show(p.page);
            QWidget *page = panel()->page(pageCases[p.page].page);
            auto *slider = pagetest::child<QSlider>(page, QLatin1String(p.slider));
            const QByteArray tag = QByteArray(pageCases[p.page].tag);
            QVERIFY2(slider->value() == (danceSet ? DanceStep : SingStep), tag.constData());
            QVERIFY(pagetest::typeInto(pagetest::child<QAbstractSpinBox>(page, QLatin1String(p.box)),
                                       QStringLiteral("-8")));
            m_app.online.tickUntilQuiet(6);
            const ProgramImage image = device()->liveImage();
            QVERIFY2(image.value(ProgramImageLayout::fieldOf(p.field, inUse)) == 45, tag.constData());
            QVERIFY2(image.value(ProgramImageLayout::fieldOf(p.field, other)) == (danceSet ? SingStep : DanceStep),
                     tag.constData());
        }
        auto *subMode = pagetest::child<QComboBox>(panel()->page(pageCases[Sub].page), QStringLiteral("comboBox_sub_mode"));
        QCOMPARE(subMode->currentIndex(), 1);
    }
};

QTEST_MAIN(TestSessionEdits)
#include "tst_session_edits.moc"
