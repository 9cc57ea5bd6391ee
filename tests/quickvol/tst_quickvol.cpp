/*
 * Drives the quick volume strip as a user would, by typing, dragging, hot keys and refreshes, and
 * checks both what it shows and which parameter values reach an emulated unit. One online link
 * serves the whole run, while each test and data row gets a fresh strip. An edit changes the
 * screen at once but goes out only on a later tick, so a test acts first, then calls
 * tickUntilQuiet(), which stores the frames in m_sent, and then reads them with sentValues(). The
 * slider step is the value on the wire; the spin boxes show the same step in dB.
 */
#include "ProgramImage.h"
#include "CGlobalShortcut.h"
#include "Form3Vol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "RefreshCode.h"
#include "CProtocol.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {
// A volume is addressed by command and id together: music is MainParam id 0, the microphone
// EffectParam id 1 and the effect EffectParam id 16. The feedback level shares EffectParam under
// its own id.
constexpr int MainParam = 0x70;
constexpr int EffectParam = 0x40;
constexpr int FeedbackId = 5;
}

class TestQuickVolume : public QObject
{
    Q_OBJECT
private slots:
    // The strip only needs the link up, not the whole connect flow.
    void initTestCase() { QVERIFY(m_online.start()); }
    void cleanupTestCase() { m_online.stop(); }

    // Runs before every test and every data row. The locks are cleared before the strip is built,
    // so flags left by a row that failed halfway can't reach the next one.
    void init()
    {
        m_online.setLocks(0, 0);
        m_strip = m_online.host().make<Form3Vol>();
        m_strip->show();
        m_strip->activateWindow();
        // Keyboard focus is given only inside an active window, and the tests below wait for
        // hasFocus() before they type or drag.
        QVERIFY(QTest::qWaitForWindowActive(m_strip.get()));
        // Drops whatever was logged up to here, so a test sees only frames it caused itself.
        m_online.unit().clearFrames();
    }

    void cleanup() { m_strip.reset(); }

    void startsAtTheDefaults()
    {
        // All three volumes start at step 21, but the scales differ: music and effect show 21 *
        // 0.5 - 30.5 = -20.0 dB, the microphone 21 * 0.5 - 25.5 = -15.0 dB.
        QCOMPARE(child<QSlider>("sldrmusicvol")->value(), 21);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_musicvol")->value(), -20.0);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_mikevol")->value(), -15.0);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_effectvol")->value(), -20.0);
        QCOMPARE(child<QComboBox>("comboBox_FBX")->currentText(), QStringLiteral("关"));
        for (const char *cover : {"THR_music", "THR_mike", "THR_effect", "THR_FBX"})
            QVERIFY(child<QWidget>(cover)->isHidden());
        // Offscreen there is no X11 display: the hot keys stay unregistered, quietly.
        QCOMPARE(m_strip->hotKeys().size(), 6);
        for (CGlobalShortcut *key : m_strip->hotKeys())
            QVERIFY(!key->isRegistered());
    }

    void typedValueGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("shown");
        // The step is (dB + 30.5) * 2 for music and effect and (dB + 25.5) * 2 for the microphone:
        // -19 gives 23, and +6 gives 63. Step 0 is shown as a word instead of a number.
        QTest::newRow("music -19") << "spinBox_musicvol" << "-19" << MainParam << 0 << 23 << "-19.0dB";
        QTest::newRow("mike -25.5 is silence") << "spinBox_mikevol" << "-25.5" << EffectParam << 1 << 0 << "静音";
        QTest::newRow("mike +6") << "spinBox_mikevol" << "6" << EffectParam << 1 << 63 << "6.0dB";
        QTest::newRow("effect -0.5") << "spinBox_effectvol" << "-0.5" << EffectParam << 16 << 60 << "-0.5dB";
    }

    void typedValueGoesOutOnTheTick()
    {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(int, step);
        QFETCH(QString, shown);
        auto *box = child<QDoubleSpinBox>(spin.toLatin1().constData());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // With the old value selected, the typed keys replace it instead of being inserted into
        // it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), shown);
        tickUntilQuiet();
        // last() must not be called on an empty list, so this check has to come first.
        QVERIFY(!sentValues(command, id).isEmpty());
        QCOMPARE(sentValues(command, id).last(), step);
        // The frame log shows what was sent; this shows that the unit also took the value over.
        QCOMPARE(m_online.unit().parameter(command, id), step);
    }

    // A pause in the typing lets the tick run: only the completed value goes
    // out, once; Return on it again sends nothing.
    void typedValueWaitsUntilComplete()
    {
        auto *box = child<QDoubleSpinBox>("spinBox_musicvol");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        // "-2" is already a valid value on the way to "-25". Sent too early it would be step (-2 +
        // 30.5) * 2 = 57, far louder than the step 11 that is meant.
        QTest::keyClicks(box, QStringLiteral("-2"));
        tickUntilQuiet();
        QVERIFY(sentValues(MainParam, 0).isEmpty());
        QTest::keyClicks(box, QStringLiteral("5"));
        QTest::keyClick(box, Qt::Key_Return);
        tickUntilQuiet();
        // The whole list is compared, not just its last entry, so a repeated or intermediate send
        // would fail here.
        QCOMPARE(sentValues(MainParam, 0), QList<int>{11});
        QTest::keyClick(box, Qt::Key_Return);
        tickUntilQuiet();
        QVERIFY(sentValues(MainParam, 0).isEmpty());
        QCOMPARE(box->text(), QStringLiteral("-25.0dB"));
    }

    void sliderBurstIsSentTwiceASingleMoveOnce_data()
    {
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("sends");
        QTest::newRow("one move") << QList<int>{30} << 1;
        // However many moves fall between two ticks, the steps passed on the way are dropped: 30,
        // 31, 32 goes out as 32, 32.
        QTest::newRow("burst") << QList<int>{30, 31, 32} << 2;
    }

    void sliderBurstIsSentTwiceASingleMoveOnce()
    {
        QFETCH(QList<int>, moves);
        QFETCH(int, sends);
        auto *slider = child<QSlider>("sldrmusicvol");
        slider->setFocus();
        QTRY_VERIFY(slider->hasFocus());
        for (int v : moves)
            pagetest::drag(slider, v);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_musicvol")->value(), moves.last() * 0.5 - 30.5);
        tickUntilQuiet();
        // The parentheses select the count-and-value constructor, so the burst row expects {32,
        // 32}; braces would make a list of the two numbers 2 and 32.
        QCOMPARE(sentValues(MainParam, 0), QList<int>(sends, moves.last()));
    }

    void valuesSetByTheProgramAreNotSent()
    {
        // No control has focus: a set value is the program's own.
        for (QWidget *w : m_strip->findChildren<QWidget *>())
            w->clearFocus();
        // Values set without focus change the control only. They are neither sent nor stored,
        // which is why musicVolume() is still 21 at the end.
        child<QSlider>("sldrmusicvol")->setValue(40);
        child<QDoubleSpinBox>("spinBox_mikevol")->setValue(0.0);
        child<QComboBox>("comboBox_FBX")->setCurrentIndex(2);
        tickUntilQuiet();
        QVERIFY(m_sent.empty());
        QCOMPARE(int(m_strip->musicVolume()), 21);
    }

    void hotKeyStepsStopAtTheFixedBounds_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("expected");
        // The top step is 61 for music (0.0 dB) and 63 for the microphone (+6.0 dB). A step beyond
        // either end must leave the value where it is.
        QTest::newRow("music up at 61") << "sldrmusicvol" << 61 << 1 << MainParam << 0 << 61;
        QTest::newRow("music down at 0") << "sldrmusicvol" << 0 << -1 << MainParam << 0 << 0;
        QTest::newRow("music down") << "sldrmusicvol" << 10 << -1 << MainParam << 0 << 9;
        QTest::newRow("mike up at 63") << "sldrmikevol" << 63 << 1 << EffectParam << 1 << 63;
        QTest::newRow("effect up") << "sldreffectvol" << 21 << 1 << EffectParam << 16 << 22;
    }

    void hotKeyStepsStopAtTheFixedBounds()
    {
        QFETCH(QString, slider);
        QFETCH(int, start);
        QFETCH(int, direction);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(int, expected);
        auto *s = child<QSlider>(slider.toLatin1().constData());
        s->setFocus();
        QTRY_VERIFY(s->hasFocus());
        pagetest::drag(s, start);
        // The slider keeps the focus: the key's own step must still count once.
        tickUntilQuiet();
        // The drag to the start value has been sent by now; its frames are dropped so that the
        // list below holds the hot key's sends alone.
        m_online.unit().clearFrames();

        // The hot keys come in pairs, down before up, in the order music, microphone, effect.
        // Microphone up is 2 * 1 + 1 = 3.
        const int group = slider == "sldrmusicvol" ? 0 : slider == "sldrmikevol" ? 1 : 2;
        emit m_strip->hotKeys()[2 * group + (direction > 0 ? 1 : 0)]->activated();
        QCOMPARE(s->value(), expected);
        tickUntilQuiet();
        // An unchanged value at a bound is still sent, once.
        QCOMPARE(sentValues(command, id), QList<int>{expected});
        // The only row that ends at 0 is a music row, so the music spin box can be named directly.
        if (expected == 0)
            QCOMPARE(child<QDoubleSpinBox>("spinBox_musicvol")->text(), QStringLiteral("静音"));
    }

    void lockedGroupIgnoresControlsAndHotKeys_data()
    {
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<int>("hotKey"); // -1: the group has none
        // The hotKey column holds the group's up key; its down key is the entry before it. Music
        // is locked by a bit in the second flag byte, the other groups by bits in the first.
        QTest::newRow("music") << 0x00 << 0x01 << "THR_music" << QStringList{"sldrmusicvol", "spinBox_musicvol"} << 1;
        QTest::newRow("mike") << 0x01 << 0x00 << "THR_mike" << QStringList{"sldrmikevol", "spinBox_mikevol"} << 3;
        QTest::newRow("effect") << 0x20 << 0x00 << "THR_effect" << QStringList{"sldreffectvol", "spinBox_effectvol"}
                                << 5;
        QTest::newRow("feedback") << 0x08 << 0x00 << "THR_FBX" << QStringList{"comboBox_FBX"} << -1;
    }

    void lockedGroupIgnoresControlsAndHotKeys()
    {
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        QFETCH(QString, cover);
        QFETCH(QStringList, controls);
        QFETCH(int, hotKey);
        // The flags go in before the refresh, because the refresh is what makes the strip look at
        // them.
        m_online.setLocks(flagsA, flagsB);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(child<QWidget>(cover.toLatin1().constData())->isVisible());
        int visibleCovers = 0;
        for (const char *c : {"THR_music", "THR_mike", "THR_effect", "THR_FBX"})
            visibleCovers += child<QWidget>(c)->isVisible();
        // Exactly one cover may show: a lock on one group must not spill over to the others.
        QCOMPARE(visibleCovers, 1);

        for (const QString &name : controls) {
            QWidget *w = child<QWidget>(name.toLatin1().constData());
            QVERIFY(!w->isEnabled());
            // Neither the keyboard nor the wheel reach it.
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Up);
            QTest::keyClick(w, Qt::Key_End);
            // An angle delta of 120 is one notch of an ordinary wheel. The event is sent straight
            // to the control, so the control itself has to turn it down.
            QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w, &wheel);
        }
        if (hotKey >= 0) {
            // Emitting the signal directly skips the keyboard, so the lock must also hold in the
            // code that handles the hot key, not just in the disabled controls.
            emit m_strip->hotKeys()[hotKey]->activated();
            emit m_strip->hotKeys()[hotKey - 1]->activated();
        }
        tickUntilQuiet();
        QVERIFY(m_sent.empty());
        QCOMPARE(int(m_strip->musicVolume()), 21);
        QCOMPARE(int(m_strip->mikeVolume()), 21);
        QCOMPARE(int(m_strip->effectVolume()), 21);
        QCOMPARE(int(m_strip->feedbackLevel()), 0);

        // Unlocking (the disconnect clears the flags) brings the controls back.
        m_online.setLocks(0, 0);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QVERIFY(child<QWidget>(cover.toLatin1().constData())->isHidden());
        for (const QString &name : controls)
            QVERIFY(child<QWidget>(name.toLatin1().constData())->isEnabled());
    }

    void feedbackLevelIsSent()
    {
        auto *combo = child<QComboBox>("comboBox_FBX");
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        // The first key press passes level 1, which must never reach the unit.
        QCOMPARE(combo->currentIndex(), 2);
        tickUntilQuiet();
        // Two changes within one tick: the latest level goes out twice.
        QCOMPARE(sentValues(EffectParam, FeedbackId), (QList<int>{2, 2}));
    }

    void setupMaximumChangesOnlyItsOwnVolume_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<double>("spinMax");
        // The second refresh argument picks the volume: 0 microphone, 1 music, 4 effect. A maximum
        // of 40 reads 40 * 0.5 - 25.5 = -5.5 dB for the microphone and -10.5 dB for the others.
        QTest::newRow("mike") << 0 << "sldrmikevol" << "spinBox_mikevol" << -5.5;
        QTest::newRow("music") << 1 << "sldrmusicvol" << "spinBox_musicvol" << -10.5;
        QTest::newRow("effect") << 4 << "sldreffectvol" << "spinBox_effectvol" << -10.5;
        // Kinds 2 and 3 have no control on the strip. The empty slider name matches none in the
        // loop, so all three must keep their default maximum.
        QTest::newRow("sub: none") << 2 << "" << "" << 0.0;
        QTest::newRow("centre: none") << 3 << "" << "" << 0.0;
    }

    void setupMaximumChangesOnlyItsOwnVolume()
    {
        QFETCH(int, which);
        QFETCH(QString, slider);
        QFETCH(QString, spin);
        QFETCH(double, spinMax);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 40, which);
        for (const char *name : {"sldrmusicvol", "sldrmikevol", "sldreffectvol"}) {
            const int max = child<QSlider>(name)->maximum();
            QCOMPARE(max, slider == name ? 40 : (QByteArray(name) == "sldrmikevol" ? 63 : 61));
        }
        if (!spin.isEmpty())
            QCOMPARE(child<QDoubleSpinBox>(spin.toLatin1().constData())->maximum(), spinMax);
        // The current step 21 lies below the new maximum of 40 and must not move.
        QCOMPARE(int(m_strip->musicVolume()), 21);
    }

    void loadedImageIsShownNotSent()
    {
        // Even with a control holding the keyboard focus.
        child<QSlider>("sldrmusicvol")->setFocus();
        QTRY_VERIFY(child<QSlider>("sldrmusicvol")->hasFocus());
        // The program page fills the live image before it raises the refresh.
        auto setImageByte = [this](int offset, int value) { device()->liveImage().data()[offset] = std::uint8_t(value); };
        setImageByte(16, 10);  // microphone
        // An unknown level falls back to 0, the first entry; it is not cut down to the highest
        // one.
        setImageByte(20, 9);   // feedback level out of range
        setImageByte(120, 0);  // effect: silence
        setImageByte(172, 50); // music
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        QCOMPARE(child<QSlider>("sldrmikevol")->value(), 10);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_mikevol")->value(), -20.5);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_effectvol")->text(), QStringLiteral("静音"));
        QCOMPARE(child<QSlider>("sldrmusicvol")->value(), 50);
        QCOMPARE(child<QComboBox>("comboBox_FBX")->currentText(), QStringLiteral("关"));
        QCOMPARE(int(m_strip->feedbackLevel()), 0);
        tickUntilQuiet();
        QVERIFY(m_sent.empty());
    }

    void stepsAboveTheMaximumAreKeptAtIt()
    {
        // The maxima are in place before the image is loaded, so it is the load that has to cut
        // the steps: music 55 to 41, microphone 50 to 30.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 41, 1);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 30, 0);
        device()->liveImage().data()[172] = 55; // music
        device()->liveImage().data()[16] = 50;  // microphone
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        QCOMPARE(int(m_strip->musicVolume()), 41);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_musicvol")->value(), -10.0);
        QCOMPARE(int(m_strip->mikeVolume()), 30);
        QCOMPARE(child<QSlider>("sldrmikevol")->value(), 30);
        // A maximum lowered under the stored step takes the step with it.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 35, 1);
        QCOMPARE(int(m_strip->musicVolume()), 35);
        QCOMPARE(child<QSlider>("sldrmusicvol")->value(), 35);
        QCOMPARE(child<QDoubleSpinBox>("spinBox_musicvol")->value(), -13.0);
        tickUntilQuiet();
        // Steps cut down to a maximum count as the program's own values, so none of them is sent.
        QVERIFY(m_sent.empty());
    }

    // A unit that leaves every write unanswered, and 20 presses of each hot
    // key, a tick after each round: the queue fills and refuses posts, yet
    // the last value of each volume on the wire is the one on the screen.
    void hammeredHotKeysAtASlowUnitEndOnTheShownValues()
    {
        // The link holds its protocol as a more general type; queuedCount() and MaxQueued need the
        // concrete one.
        auto *protocol = dynamic_cast<CProtocol *>(m_online.link().protocol);
        QVERIFY(protocol);
        m_online.unit().setFault(unitemu::Fault::NoReply);
        bool refused = false;
        for (int press = 0; press < 20; ++press) {
            for (int group = 0; group < 3; ++group)
                emit m_strip->hotKeys()[2 * group + 1]->activated();
            device()->broadcastTimeOut();
            // Kept once true, since the queue may have drained again by the last round. Without a
            // full queue the test would prove nothing about posts that were turned away.
            refused = refused || protocol->queuedCount() == CProtocol::MaxQueued;
        }
        // Checked before the waiting below, which empties the queue.
        QVERIFY2(refused, "the burst never filled the queue");
        // Ticks go on as the queue drains; edits still due go out then.
        for (int round = 0; round < 3; ++round) {
            // Each tick may post edits that found no room earlier and so refill the queue, hence
            // several rounds of draining and ticking rather than one.
            QTRY_COMPARE_WITH_TIMEOUT(protocol->queuedCount(), 0, 20000);
            device()->broadcastTimeOut();
        }
        tickUntilQuiet();
        m_online.unit().clearFaults();

        // 21 + 20 presses = 41, below every maximum, so no press is lost at a bound.
        QCOMPARE(child<QSlider>("sldrmusicvol")->value(), 41);
        QCOMPARE(child<QSlider>("sldrmikevol")->value(), 41);
        QCOMPARE(child<QSlider>("sldreffectvol")->value(), 41);
        // Only the last value counts here: how many of the steps in between got through depends on
        // when the queue had room.
        QCOMPARE(sentValues(MainParam, 0).last(), int(m_strip->musicVolume()));
        QCOMPARE(sentValues(EffectParam, 1).last(), int(m_strip->mikeVolume()));
        QCOMPARE(sentValues(EffectParam, 16).last(), int(m_strip->effectVolume()));
        QCOMPARE(m_online.unit().parameter(MainParam, 0), 41);
        QCOMPARE(m_online.unit().parameter(EffectParam, 1), 41);
        QCOMPARE(m_online.unit().parameter(EffectParam, 16), 41);
    }

private:
    // Finds a control by object name and type, at any depth. A miss ends the whole run with the
    // name in the message, so callers use the result without a null check.
    template<typename T>
    T *child(const char *name) const
    {
        T *w = m_strip->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

    // Runs the tick until every counter is down and keeps what reached the unit.
    void tickUntilQuiet()
    {
        // Replaces the frames of the previous call, so a test that ticks twice must read the first
        // result before the second tick.
        m_sent = m_online.tickUntilQuiet();
        QVERIFY(m_online.lastMarkerSeen());
    }

    // Reads the frames kept by the last tickUntilQuiet(), so that call must come after the action
    // under test. Repeats and order are preserved.
    QList<int> sentValues(int command, int id) const { return OnlineUnit::sentValues(m_sent, command, id); }

    IDEVICE *device() const { return m_online.device(); }

    // Declared before the strip and so destroyed after it: the strip never outlives the link and
    // host it was made with.
    OnlineUnit m_online;
    std::unique_ptr<Form3Vol> m_strip;
    std::vector<unitemu::LoggedFrame> m_sent;
};

// The class is declared in a .cpp file, so its generated .moc has to be included here, after the
// class.
QTEST_MAIN(TestQuickVolume)
#include "tst_quickvol.moc"
