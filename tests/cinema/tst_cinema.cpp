/*
 * Runs the cinema volume page on an emulated unit and follows values both ways. An edit must reach
 * the unit on a tick and, apart from the compressor's, the live program image; a value loaded from
 * the image must be shown and not sent back. The four volumes and the balance exist twice in the
 * image, as a sing and a dance set chosen by the mode, while the delays and the compressor exist
 * once. The slots share one running unit, but init gives each a new page, an empty image and known
 * modes.
 */
#include "CompressorCur.h"
#include "FormCinemaVol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageFixture.h"
#include "ProgramImage.h"
#include "RefreshCode.h"
#include "TickDemand.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using pagetest::child;

namespace {
// This one command carries the volumes, the balance and the delays, told apart by an id in the
// first data byte. The compressor has a command of its own for each of its three values.
constexpr int MainParam = 0x70;
constexpr int CompressorOnCmd = 0x28;
constexpr int CompressorThresholdCmd = 0x2B;
constexpr int CompressorRatioCmd = 0x2C;
constexpr int CompressorChannel = 1;

}

class TestCinemaPage : public QObject
{
    Q_OBJECT
private slots:
    // Numbers show and read with a "." whatever the user's locale.
    void initTestCase() { QVERIFY(m_unit.startForPages(true)); }
    void cleanupTestCase() { m_unit.stop(); }

    // Locks and modes are put back before the page is built, because an earlier row may have left
    // the page locked or in the dance set.
    void init()
    {
        m_unit.setLocks(0, 0);
        device()->setManualMode(true);
        device()->setDanceMode(false);
        device()->liveImage() = ProgramImage();
        m_page = m_unit.host().make<FormCinemaVol>();
        QVERIFY(pagetest::showAndActivate(m_page.get()));
        // The curve reports its start threshold once; let that pass.
        m_unit.tickUntilQuiet();
        // Emptied a second time, after the first ticks, so a slot can expect 0 in every byte it
        // did not set or edit.
        device()->liveImage() = ProgramImage();
    }

    // The page goes after every data row while the unit keeps running, so no focus or pending edit
    // reaches the next row.
    void cleanup() { m_page.reset(); }

    void startsAtTheDefaults()
    {
        QCOMPARE(spin("spinBox_output")->value(), -10.0);
        QCOMPARE(spin("spinBox_output")->text(), QStringLiteral("-10.0dB"));
        // The scale has 20 steps of 5% on either side of the middle: entry 0 is the right end, 20
        // has both sides at 100%, and 40 is the left end.
        QCOMPARE(combo("comboBox_balance")->count(), 41);
        QCOMPARE(combo("comboBox_balance")->currentText(), QStringLiteral("左右100%"));
        QCOMPARE(combo("comboBox_balance")->itemText(0), QStringLiteral("右  0%"));
        QCOMPARE(combo("comboBox_balance")->itemText(19), QStringLiteral("右 95%"));
        QCOMPARE(combo("comboBox_balance")->itemText(39), QStringLiteral("左 5%"));
        QCOMPARE(combo("comboBox_balance")->itemText(40), QStringLiteral("左 0%"));
        QVERIFY(child<QRadioButton>(page(), "radio_comp_off")->isChecked());
        QCOMPARE(spin("spinbox_comp_threshold")->value(), -10.0);
    }

    void editGoesOutOnTheTickIntoTheSetInForce_data()
    {
        // The sing set lies at 236 to 239 with its balance at 241; the dance set lies at 364 to
        // 367 with its balance at 368. The distance is 128 for the volumes but 127 for the
        // balance, because 240 holds the left delay that both sets share.
        QTest::addColumn<bool>("dance");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input"); // typed into a box, a slider position, or combo steps down
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("written"); // image byte of the set in force
        QTest::addColumn<int>("other");   // the other set's byte, left alone; -1 one set
        QTest::newRow("sing output slider") << false << "sldr_output" << "50" << 32 << 50 << 236 << 364;
        // Volumes go in steps of 0.5 dB with 61 at 0.0 dB, so 36 stands for -12.5 dB, the step
        // shown for -12.3.
        QTest::newRow("sing music typed -12.3") << false << "spinBox_music" << "-12.3" << 33 << 36 << 237 << 365;
        // Two steps down from the middle entry 20 give 22.
        QTest::newRow("sing balance combo") << false << "comboBox_balance" << "2" << 16 << 22 << 241 << 368;
        QTest::newRow("dance direct slider") << true << "sldr_direct" << "10" << 34 << 10 << 366 << 238;
        QTest::newRow("dance effect typed 0") << true << "spinBox_effect" << "0" << 35 << 61 << 367 << 239;
        QTest::newRow("dance balance slider") << true << "sldr_balancd" << "3" << 16 << 3 << 368 << 241;
        // Delays are kept in tenths, so 2.5 becomes 25. Both modes use the same byte, hence no
        // other set to check.
        QTest::newRow("dance left delay typed") << true << "spinBox_music_delay" << "2.5" << 36 << 25 << 240 << -1;
        QTest::newRow("sing right delay slider") << false << "sldr_music_delay_2" << "50" << 37 << 50 << 171 << -1;
    }

    void editGoesOutOnTheTickIntoTheSetInForce()
    {
        QFETCH(bool, dance);
        QFETCH(QString, control);
        QFETCH(QString, input);
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(int, written);
        QFETCH(int, other);
        if (dance) {
            device()->setDanceMode(true);
            // Setting the mode on the device is not enough: the page changes its set when this is
            // called.
            m_page->changedance();
        }
        QWidget *w = child<QWidget>(page(), control.toLatin1().constData());
        QVERIFY(pagetest::focus(w));
        // The kind of widget decides how the input text is used. A combo box is neither a spin box
        // nor a slider, so it ends in the last branch and gets the number as presses of the Down
        // key.
        if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
            pagetest::typeInto(box, input);
        else if (auto *slider = qobject_cast<QSlider *>(w))
            pagetest::drag(slider, input.toInt());
        else
            for (int i = 0; i < input.toInt(); ++i)
                QTest::keyClick(w, Qt::Key_Down);
        const auto frames = m_unit.tickUntilQuiet();
        const QList<int> sent = OnlineUnit::sentValues(frames, MainParam, id);
        QVERIFY(!sent.isEmpty());
        // An edit made in steps may go out more than once, so the last value sent is the one that
        // counts.
        QCOMPARE(sent.last(), value);
        QCOMPARE(m_unit.unit().parameter(MainParam, id), value);
        QCOMPARE(imageByte(written), value);
        // Still 0 as init left it, so the edit did not touch the set that is not in force.
        if (other >= 0)
            QCOMPARE(imageByte(other), 0);
        // Nothing else of the page went out.
        QCOMPARE(int(OnlineUnit::framesOf(frames, MainParam).size()), int(sent.size()));
    }

    void typedVolumeShowsTheStepSent()
    {
        QVERIFY(pagetest::focus(spin("spinBox_output")));
        pagetest::typeInto(spin("spinBox_output"), "-12.3");
        QCOMPARE(spin("spinBox_output")->text(), QStringLiteral("-12.5dB"));
        QCOMPARE(slider("sldr_output")->value(), 36);
        // The lowest step, 61 halves of a dB below 0.0, is shown as mute and sent as 0.
        pagetest::typeInto(spin("spinBox_output"), "-30.5");
        QCOMPARE(spin("spinBox_output")->text(), QStringLiteral("静音"));
        m_unit.tickUntilQuiet();
        QCOMPARE(m_unit.unit().parameter(MainParam, 32), 0);
    }

    void setValuesPaceThemselvesInTheDanceSet_data()
    {
        QTest::addColumn<bool>("dance");
        QTest::addColumn<QList<QList<int>>>("perTick"); // ids sent on each of three ticks
        // In the sing set the first tick carries all three values and the next two must be silent.
        // In the dance set each tick carries one, with the shared delay last.
        QTest::newRow("sing: all at once") << false << QList<QList<int>>{{33, 32, 36}, {}, {}};
        QTest::newRow("dance: one set value per tick")
            << true << QList<QList<int>>{{33}, {32}, {36}};
    }

    void setValuesPaceThemselvesInTheDanceSet()
    {
        QFETCH(bool, dance);
        QFETCH(QList<QList<int>>, perTick);
        device()->setDanceMode(dance);
        m_page->changedance();
        // All three edits are made before the first tick, so they are pending together and the
        // page has to decide how many to send at once.
        for (auto [name, v] : {std::pair{"sldr_music", 30}, std::pair{"sldr_output", 31}, std::pair{"sldr_music_delay", 7}}) {
            QVERIFY(pagetest::focus(slider(name)));
            pagetest::drag(slider(name), v);
        }
        for (const QList<int> &ids : perTick) {
            QList<int> sent;
            for (const auto &f : OnlineUnit::framesOf(m_unit.tickUntilQuiet(1), MainParam))
                sent << f.data[0];
            // Compares the ids of this single tick in order, so a value that comes a tick early or
            // late fails even if it arrives in the end.
            QCOMPARE(sent, ids);
        }
        QCOMPARE(imageByte(dance ? 365 : 237), 30);
        QCOMPARE(imageByte(dance ? 364 : 236), 31);
        // The music byte of the set that is not in force stays empty in both rows.
        QCOMPARE(imageByte(dance ? 237 : 365), 0);
        QCOMPARE(imageByte(240), 7);
    }

    void compressorEditsGoOutForChannelOne_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("values");
        // Ratios are sent as their place in the list: 3 is 16:1 and 5 is 64:1.
        QTest::newRow("ratio combo 16:1") << "ratio" << CompressorRatioCmd << QList<int>{3};
        QTest::newRow("on") << "on" << CompressorOnCmd << QList<int>{1};
        // Typed, the number counts once, when it is complete.
        QTest::newRow("typed threshold") << "typed" << CompressorThresholdCmd << QList<int>{29};
        // The drag case expects the same step twice, and the lists are compared whole, so one
        // frame more or less fails.
        QTest::newRow("threshold drag to -5.2") << "drag" << CompressorThresholdCmd << QList<int>{29, 29};
        QTest::newRow("ratio drag") << "ratiodrag" << CompressorRatioCmd << QList<int>{5};
    }

    void compressorEditsGoOutForChannelOne()
    {
        QFETCH(QString, edit);
        QFETCH(int, command);
        QFETCH(QList<int>, values);
        auto *curve = child<CompressorCur>(page(), "Compwidget");
        if (edit == "ratio") {
            QVERIFY(pagetest::focus(combo("spinbox_comp_ratio1")));
            pagetest::choose(combo("spinbox_comp_ratio1"), 3);
            QCOMPARE(combo("spinbox_comp_ratio1")->currentText(), QStringLiteral("16:1"));
            QCOMPARE(slider("slider_comp_ratio1")->value(), 3);
            QCOMPARE(int(curve->ratioIndex), 3);
        } else if (edit == "on") {
            QTest::mouseClick(child<QRadioButton>(page(), "radio_comp_on"), Qt::LeftButton);
        } else if (edit == "typed") {
            QVERIFY(pagetest::focus(spin("spinbox_comp_threshold")));
            pagetest::typeInto(spin("spinbox_comp_threshold"), "-5.2");
            // A typed threshold goes down to the half step below: -5.2 becomes -5.5, which is sent
            // as 29.
            QCOMPARE(spin("spinbox_comp_threshold")->value(), -5.5);
        } else if (edit == "drag") {
            // Writes the curve's own fields in place of a mouse drag. Handle 0 is the threshold
            // and handle 1 the ratio; the page learns from it which value moved. No input event
            // happens here, so the tick has to be asked for by hand.
            curve->threshold = -5.2f;
            curve->lastMovedHandle = 0;
            device()->tickDemand().raise(); // as the drag's mouse input does
        } else {
            curve->ratioIndex = 5;
            curve->lastMovedHandle = 1;
            device()->tickDemand().raise();
        }
        const auto frames = m_unit.tickUntilQuiet();
        QCOMPARE(OnlineUnit::sentValues(frames, command, CompressorChannel), values);
        if (edit == "drag") {
            // The curve was given -5.2, but the page's controls must show the step that was sent.
            QCOMPARE(spin("spinbox_comp_threshold")->value(), -5.5);
            QCOMPARE(slider("slider_comp_threshold1")->value(), 29);
        }
        if (edit == "ratiodrag")
            QCOMPARE(combo("spinbox_comp_ratio1")->currentText(), QStringLiteral("64:1"));
        // The compressor is never written into the image.
        for (int offset : {242, 245, 246})
            QCOMPARE(imageByte(offset), 0);
    }

    void loadedImageIsShownNotSent_data()
    {
        QTest::addColumn<int>("danceFlag");
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("balance");
        QTest::newRow("sing set") << 0 << 0 << 5;
        QTest::newRow("dance set") << 1 << 61 << 35;
        // Any value but 0 selects the dance set on a load, as on the mode strip.
        QTest::newRow("flag 2 is dance") << 2 << 61 << 35;
    }

    void loadedImageIsShownNotSent()
    {
        QFETCH(int, danceFlag);
        QFETCH(int, output);
        QFETCH(int, balance);
        // Setup byte 14 holds the dance flag. It is set before the load because the load decides
        // from it which set to show.
        device()->setSetupByteChecked(14, danceFlag);
        // A focused control must not take the loaded value for an edit.
        QVERIFY(pagetest::focus(slider("sldr_output")));
        // The two sets get different values throughout, so each control tells which set it was
        // filled from. The shared delays and the compressor get one value for both.
        setImageByte(236, 0);
        setImageByte(237, 10);
        setImageByte(241, 5);
        setImageByte(364, 61);
        setImageByte(365, 50);
        setImageByte(368, 35);
        setImageByte(240, 12);
        setImageByte(171, 50);
        setImageByte(242, 1);
        setImageByte(245, 29);
        setImageByte(246, 3);
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        QCOMPARE(slider("sldr_output")->value(), output);
        // Output is 0 in the sing row and 61 in the dance rows, the two ends of the scale, so it
        // also serves below to tell the sets apart.
        QCOMPARE(spin("spinBox_output")->text(), output ? QStringLiteral("0.0dB") : QStringLiteral("静音"));
        QCOMPARE(slider("sldr_music")->value(), output ? 50 : 10);
        QCOMPARE(combo("comboBox_balance")->currentIndex(), balance);
        QCOMPARE(slider("sldr_balancd")->value(), balance);
        // 12 tenths.
        QCOMPARE(spin("spinBox_music_delay")->value(), 1.2);
        QCOMPARE(spin("spinBox_music_delay_2")->value(), 5.0);
        QVERIFY(child<QRadioButton>(page(), "radio_comp_on")->isChecked());
        QVERIFY(!child<QRadioButton>(page(), "radio_comp_off")->isChecked());
        QCOMPARE(spin("spinbox_comp_threshold")->value(), -5.5);
        QCOMPARE(combo("spinbox_comp_ratio1")->currentText(), QStringLiteral("16:1"));
        QCOMPARE(child<CompressorCur>(page(), "Compwidget")->threshold, -5.5f);
        // The slider with the focus has just changed its value, and still nothing may go out.
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    // Image bytes can hold more than a control can show. Balance 200 ends at entry 40, ratio 9 at
    // the last entry 6 and threshold 255 at 16.0. The clamped values are shown but not sent to the
    // unit as a correction.
    void outOfRangeImageValuesAreShownClamped()
    {
        setImageByte(241, 200);
        setImageByte(246, 9);
        setImageByte(245, 255);
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        QCOMPARE(combo("comboBox_balance")->currentIndex(), 40);
        QCOMPARE(combo("spinbox_comp_ratio1")->currentIndex(), 6);
        QCOMPARE(spin("spinbox_comp_threshold")->value(), 16.0);
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    void changedanceReloadsOnlyTheSetValues()
    {
        setImageByte(240, 12);
        setImageByte(245, 29);
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        // Fills the dance set with 40 to 44, a different value for each control.
        for (int i = 0; i < 5; ++i)
            setImageByte(364 + i, 40 + i);
        setImageByte(240, 3); // a delay of the image no longer shown: left as it is
        device()->setDanceMode(true);
        m_page->changedance();
        QCOMPARE(slider("sldr_output")->value(), 40);
        QCOMPARE(slider("sldr_music")->value(), 41);
        QCOMPARE(slider("sldr_direct")->value(), 42);
        QCOMPARE(slider("sldr_effect")->value(), 43);
        // The balance byte is 44, above the last entry 40, so it is shown clamped.
        QCOMPARE(combo("comboBox_balance")->currentIndex(), 44 - 4);
        // The image now says 3, but a change of set rereads the set values alone, so the loaded 12
        // stays.
        QCOMPARE(slider("sldr_music_delay")->value(), 12);
        QCOMPARE(spin("spinbox_comp_threshold")->value(), -5.5);
        QVERIFY(m_unit.tickUntilQuiet().empty());

        device()->setDanceMode(false);
        m_page->changedance();
        // The sing bytes were left at 0, so switching back shows mute again.
        QCOMPARE(slider("sldr_output")->value(), 0);
    }

    void editPendingAcrossASetChangeStaysInItsSet()
    {
        QVERIFY(pagetest::focus(slider("sldr_music")));
        // No tick runs between this drag and the switch, so the edit is still waiting when the set
        // changes.
        pagetest::drag(slider("sldr_music"), 33);
        // Gives the dance set a music value of its own, so that an edit written to the wrong set
        // would overwrite the 20.
        setImageByte(365, 20);
        device()->setDanceMode(true);
        m_page->changedance();
        // The sing edit reached the unit before the switch and its own set's byte.
        const auto frames = m_unit.drain();
        QCOMPARE(OnlineUnit::sentValues(frames, MainParam, 33), QList<int>{33});
        QCOMPARE(imageByte(237), 33);
        QCOMPARE(imageByte(365), 20);
        QCOMPARE(slider("sldr_music")->value(), 20);
        // The 20 came from the image and not from the user, although the slider holds the focus.
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

    void coversFollowLockAndMode_data()
    {
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("setCovered");
        QTest::addColumn<bool>("allCovered");
        QTest::newRow("manual, unlocked") << 0x00 << true << false << false;
        QTest::newRow("automatic") << 0x00 << false << true << false;
        QTest::newRow("sub parameters locked") << 0x20 << true << true << true;
        // 0xDF has every bit set but 0x20, so it proves that this one bit alone covers the page.
        QTest::newRow("other locks cover nothing") << 0xDF << true << false << false;
    }

    void coversFollowLockAndMode()
    {
        QFETCH(int, flagsB);
        QFETCH(bool, manual);
        QFETCH(bool, setCovered);
        QFETCH(bool, allCovered);
        m_unit.setLocks(0, flagsB);
        device()->setManualMode(manual);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        // Checked before a tick, so this cover must follow the refresh at once. The second one is
        // looked at after a tick.
        QCOMPARE(child<QWidget>(page(), "THR_param")->isVisible(), setCovered);
        m_unit.tickUntilQuiet(1);
        QCOMPARE(child<QWidget>(page(), "THR_param_2")->isVisible(), allCovered);

        // Covered controls take neither keys nor the wheel; uncovered ones still work.
        for (const char *name : {"sldr_output", "sldr_balancd", "comboBox_balance", "sldr_music_delay",
                                 "slider_comp_threshold1", "spinBox_music"}) {
            QWidget *w = child<QWidget>(page(), name);
            // The delays and the compressor belong to the second cover, which follows the lock
            // alone. The set values are covered by the lock and also by automatic mode.
            const bool covered = QByteArray(name).contains("comp") || QByteArray(name).contains("delay")
                                     ? allCovered
                                     : setCovered;
            QCOMPARE(w->isEnabled(), !covered);
            // A disabled widget does not take the focus. The key and the wheel are then sent
            // straight to the widget, past any cover lying above it, so the disabled state itself
            // has to refuse them.
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Up);
            QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w, &wheel);
        }
        QTest::mouseClick(child<QRadioButton>(page(), "radio_comp_on"), Qt::LeftButton);
        const auto frames = m_unit.tickUntilQuiet();
        // Works in both directions: a covered control must send nothing, and an uncovered one must
        // send something, which shows that the input really arrived.
        QCOMPARE(OnlineUnit::sentValues(frames, MainParam, 32).isEmpty(), setCovered);
        QCOMPARE(OnlineUnit::sentValues(frames, MainParam, 36).isEmpty(), allCovered);
        QCOMPARE(OnlineUnit::sentValues(frames, CompressorOnCmd, CompressorChannel).isEmpty(), allCovered);
        QCOMPARE(OnlineUnit::sentValues(frames, CompressorThresholdCmd, CompressorChannel).isEmpty(), allCovered);

        m_unit.setLocks(0, 0);
        device()->setManualMode(true);
        // No refresh is sent this time: one tick has to be enough to notice the changed lock and
        // mode and to lift both covers.
        m_unit.tickUntilQuiet(1);
        QVERIFY(child<QWidget>(page(), "THR_param")->isHidden());
        QVERIFY(child<QWidget>(page(), "THR_param_2")->isHidden());
        QVERIFY(slider("sldr_output")->isEnabled());
    }

    void setupMaximaLeaveThePageAlone()
    {
        // A change of setup byte 20 reaches every listener, this page too, and its sliders must
        // keep 61 as their top.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 20, 1);
        QCOMPARE(slider("sldr_music")->maximum(), 61);
        QCOMPARE(slider("sldr_output")->maximum(), 61);
        QVERIFY(m_unit.tickUntilQuiet().empty());
    }

private:
    IDEVICE *device() const { return m_unit.device(); }
    int imageByte(int offset) const { return device()->liveImage().data()[offset]; }
    // Writes behind the page's back: the controls change only on the next load broadcast or
    // changedance, which lets a slot prepare several bytes first.
    void setImageByte(int offset, int value) { device()->liveImage().data()[offset] = std::uint8_t(value); }
    QWidget *page() const { return m_page.get(); }
    QSlider *slider(const char *name) const { return child<QSlider>(page(), name); }
    QDoubleSpinBox *spin(const char *name) const { return child<QDoubleSpinBox>(page(), name); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(page(), name); }

    // Declared before the page, so that the page, made by the unit's host, is destroyed first.
    OnlineUnit m_unit;
    std::unique_ptr<FormCinemaVol> m_page;
};

QTEST_MAIN(TestCinemaPage)
#include "tst_cinema.moc"
