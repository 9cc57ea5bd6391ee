/*
 * Drives a FormMainVol strip with button clicks and refresh broadcasts, then checks the places
 * where a mode change can show: the strip's controls, the device model and the setup frames sent
 * to the unit. One OnlineUnit is started once and shared by the tests, so init puts the locks and
 * both modes back and drains it, while makeStrip builds a new strip for the test. Clicks change
 * the model at once, but frames are gathered by ticking the unit until it is quiet, so a check on
 * frames has to follow tickUntilQuiet.
 */
#include "DeviceSetupBlock.h"
#include "FormMainVol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "RefreshCode.h"
#include "RecordingListener.h"

#include <QAbstractSlider>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
// Passed to framesOf and sentValues so that other traffic the ticks produce does not count.
constexpr int SetupByte = 0xD1;
using Call = RecordingListener::Call;
}

class TestModeStrip : public QObject
{
    Q_OBJECT
private slots:
    // Numbers show and read with a "." whatever the user's locale.
    void initTestCase() { QVERIFY(m_unit.startForPages(true)); }

    void cleanupTestCase() { m_unit.stop(); }

    void init()
    {
        // Drained last, so that nothing left over from an earlier test or from these resets turns
        // up in the frames the next test collects.
        m_unit.setLocks(0, 0);
        device()->setManualMode(false);
        device()->setDanceMode(false);
        m_unit.drain();
    }

    void cleanup()
    {
        // Undoes the registration made in makeStrip, which adds the same listener again for the
        // next test.
        device()->removeDispWidget(&m_heard);
        m_strip.reset();
    }

    void startsAutomaticAndSendsNothing()
    {
        makeStrip();
        QVERIFY(button("pushButtonauto")->isChecked());
        QVERIFY(!button("pushButtonman")->isChecked());
        for (const char *b : {"pushButtonsing", "pushButtondance"}) {
            QVERIFY(!button(b)->isChecked());
            QVERIFY(!button(b)->isEnabled());
        }
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(2), SetupByte).empty());
        // The first tick put the Chinese texts up.
        QCOMPARE(m_strip->findChild<QLabel *>("label1")->text(), QStringLiteral("音乐输入音量"));
        QCOMPARE(button("btn_right_mute")->text(), QStringLiteral("静音"));
    }

    void manualShowsTheDanceFlagAndSendsOnlyByteFifteen()
    {
        // Set on the model before the strip exists, so the click on manual has to fetch the flag
        // from there. It must then show it without sending it: only the manual flag may go out.
        device()->setDanceMode(true);
        makeStrip();
        QVERIFY(button("pushButtonauto")->isChecked());
        button("pushButtonman")->click();
        QVERIFY(button("pushButtondance")->isChecked());
        QVERIFY(button("pushButtondance")->isEnabled());
        QVERIFY(!button("pushButtonsing")->isChecked());
        QCOMPARE(int(device()->manualMode()), 1);
        const auto frames = m_unit.tickUntilQuiet(3);
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, SetupIndex::ManualFlag), QList<int>{1});
        QVERIFY(OnlineUnit::sentValues(frames, SetupByte, SetupIndex::DanceFlag).isEmpty());
        // The unit's own copy of the block shows that the frame was taken in, not just sent.
        QCOMPARE(m_unit.unit().setupBlock().at(SetupIndex::ManualFlag), std::uint8_t(1));
    }

    void quickDanceClicksAreSentTwiceAndEachAnnounced()
    {
        makeStrip();
        button("pushButtonman")->click();
        // Flushes the frame of the manual click, and the clear below drops its refreshes, so the
        // counts that follow belong to the two dance clicks alone.
        m_unit.tickUntilQuiet(1);
        m_heard.clear();
        QSignalSpy changed(m_strip.get(), &FormMainVol::changedance);
        button("pushButtondance")->click();
        // The button is already checked here and the model already holds 1, yet the click still
        // has to emit, reload and send, which gives {1, 1} and not {1}.
        button("pushButtondance")->click();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(int(device()->danceMode()), 1);
        int curveReloads = 0;
        for (const Call &c : m_heard.calls())
            curveReloads += c.cmd == RefreshCode::CurveData;
        QCOMPARE(curveReloads, 2);
        QVERIFY(m_heard.calls().contains(Call{RefreshCode::BandData, 0, 0}));
        QVERIFY(button("pushButtondance")->isChecked());
        const auto frames = m_unit.tickUntilQuiet(3);
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, SetupIndex::DanceFlag), (QList<int>{1, 1}));
    }

    void automaticHidesTheChoiceButKeepsTheDanceFlag()
    {
        makeStrip();
        button("pushButtonman")->click();
        button("pushButtondance")->click();
        button("pushButtonauto")->click();
        for (const char *b : {"pushButtonsing", "pushButtondance"}) {
            QVERIFY(!button(b)->isChecked());
            QVERIFY(!button(b)->isEnabled());
        }
        // Both buttons are cleared, but the model keeps 1; the next click on manual reads it back
        // and checks dance again.
        QCOMPARE(int(device()->danceMode()), 1);
        QCOMPARE(int(device()->manualMode()), 0);
        button("pushButtonman")->click();
        QVERIFY(button("pushButtondance")->isChecked());
    }

    void setupBlockRestoresTheModes_data()
    {
        QTest::addColumn<int>("manual");
        QTest::addColumn<int>("dance");
        QTest::addColumn<QList<int>>("sentManual");
        QTest::addColumn<QList<int>>("sentDance");
        QTest::addColumn<int>("modelDance");
        QTest::addColumn<int>("emitted");
        // In automatic the dance byte of the block is passed over: the model stays at the 0 set by
        // init, no dance frame goes out and changedance is not emitted.
        QTest::newRow("automatic with dance byte") << 0 << 1 << QList<int>{0} << QList<int>{} << 0 << 0;
        QTest::newRow("manual dance") << 1 << 1 << QList<int>{1} << QList<int>{1} << 1 << 1;
        QTest::newRow("manual sing") << 1 << 0 << QList<int>{1} << QList<int>{0} << 0 << 1;
    }

    void setupBlockRestoresTheModes()
    {
        QFETCH(int, manual);
        QFETCH(int, dance);
        QFETCH(QList<int>, sentManual);
        QFETCH(QList<int>, sentDance);
        QFETCH(int, modelDance);
        QFETCH(int, emitted);
        makeStrip();
        // Attached after the strip is built, so only emissions from applySetupBlock are counted.
        QSignalSpy changed(m_strip.get(), &FormMainVol::changedance);
        DeviceSetupBlock block;
        block.set(SetupIndex::ManualFlag, manual);
        block.set(SetupIndex::DanceFlag, dance);
        m_strip->applySetupBlock(block);
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(int(device()->danceMode()), modelDance);
        QCOMPARE(int(device()->manualMode()), manual);
        QCOMPARE(button("pushButtondance")->isChecked(), manual && dance);
        const auto frames = m_unit.tickUntilQuiet(3);
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, SetupIndex::ManualFlag), sentManual);
        QCOMPARE(OnlineUnit::sentValues(frames, SetupByte, SetupIndex::DanceFlag), sentDance);
    }

    void reloadFollowsTheModel()
    {
        makeStrip();
        device()->setManualMode(true);
        device()->setDanceMode(true);
        // Setting the model does not move the buttons by itself; the strip catches up on the
        // refresh broadcast below.
        QVERIFY(button("pushButtonauto")->isChecked());
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        QVERIFY(button("pushButtonman")->isChecked());
        QVERIFY(button("pushButtondance")->isChecked());
        // Following the model must not echo the modes back to the unit.
        QVERIFY(OnlineUnit::framesOf(m_unit.tickUntilQuiet(2), SetupByte).empty());
    }

    void subMaximumLimitsOnlyTheMusicInput()
    {
        makeStrip();
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 40, SetupLimit::SubMax);
        // Sent second and lower on purpose: if it were applied, the input maximum would end at 20
        // and not 40. The left and right gains stay at 60 through both.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 20, SetupLimit::MusicMax);
        QCOMPARE(m_strip->findChild<QSpinBox *>("spinbox_input_gain")->maximum(), 40);
        QCOMPARE(m_strip->findChild<QAbstractSlider *>("slider_input_gain")->maximum(), 40);
        QCOMPARE(m_strip->findChild<QSpinBox *>("spinbox_left_gain")->maximum(), 60);
        QCOMPARE(m_strip->findChild<QAbstractSlider *>("slider_right_gain")->maximum(), 60);
    }

    void musicVolumeLockDisablesTheInputGroupOnly()
    {
        makeStrip();
        m_unit.setLocks(0, 0x01);
        // The strip takes up changed locks on this refresh, so each setLocks here is followed by a
        // broadcast.
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(!m_strip->findChild<QGroupBox *>("groupBox_3")->isEnabled());
        QVERIFY(!m_strip->findChild<QSpinBox *>("spinbox_input_gain")->isEnabled());
        QVERIFY(m_strip->findChild<QGroupBox *>("groupBox_2")->isEnabled());
        QVERIFY(button("pushButtonman")->isEnabled());
        m_unit.setLocks(0, 0);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(m_strip->findChild<QGroupBox *>("groupBox_3")->isEnabled());
    }

private:
    IDEVICE *device() const { return m_unit.device(); }

    // Builds the strip inside the unit's host and starts listening. The clear comes last so that
    // calls heard during set-up are not counted by the test.
    void makeStrip()
    {
        m_strip = m_unit.host().make<FormMainVol>();
        device()->addDispWidget(&m_heard);
        m_heard.clear();
    }

    // Ends the run with the missing name instead of handing a null pointer to callers, which use
    // the result unchecked.
    QPushButton *button(const char *name) const
    {
        auto *b = m_strip->findChild<QPushButton *>(QLatin1String(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    // Members are destroyed in reverse order, so the strip and the listener go before the unit
    // they are attached to.
    OnlineUnit m_unit;
    RecordingListener m_heard;
    std::unique_ptr<FormMainVol> m_strip;
};

QTEST_MAIN(TestModeStrip)
#include "tst_modestrip.moc"
