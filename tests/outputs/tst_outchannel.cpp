/*
 * Drives CWidgetOutChannel through its controls as a user would, and checks the result in three
 * places: the frames logged by the online unit, the model behind device(), and the controls
 * themselves. A typical case seeds the model, switches the output or broadcasts CurveData so that
 * the panel reloads, and drains the frames left over. It then makes an edit and collects what
 * follows, with drain for changes sent at once and tickUntilQuiet for those that wait for the
 * tick. The unit and its model last for the whole run, while init builds a new panel for each
 * case.
 */
#include "OnlineUnit.h"
#include "PageTestKit.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "CWidgetOutChannel.h"
#include "FlowPace.h"
#include "IDEVICE.h"
#include "ProgramImage.h"
#include "RefreshCode.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

using unitemu::LoggedFrame;
using Frames = std::vector<LoggedFrame>;

namespace {
// Command numbers by which the tests pick frames out of the log. EffectParam serves both the
// microphone and the surround output, so its frames also need the parameter id to tell them apart.
constexpr int PeqBand = 0x20;
constexpr int EqSwitch = 0x21;
constexpr int GeqGain = 0x22;
constexpr int EffectParam = 0x40;
constexpr int MainParam = 0x70;
constexpr int SubParam = 0xB0;
constexpr int CenterParam = 0xC0;

// The order matters: the values go into frames as the output number and index BandFreqDefaults, so
// Mic must stay 0 and Main 5.
enum Ch { Mic, Music, Sub, Centre, Surround, Main };

// The 0x20 frames for one band of one output.
Frames bandFrames(const Frames &frames, int ch, int band)
{
    Frames out;
    // The length is tested before any byte is read, so shorter frames are skipped and not read
    // past their end. As the tests read these frames, byte 0 is the output, 1 the band, 2 and 3
    // the frequency, 4 and 5 the gain, 6 the Q, and 7 the type and bypass bits.
    for (const LoggedFrame &f : OnlineUnit::framesOf(frames, PeqBand))
        if (f.data.size() == 8 && f.data[0] == ch && f.data[1] == band)
            out.push_back(f);
    return out;
}

// Reads two bytes as a number, low byte first: 44 followed by 1 gives 44 + 256 = 300. The caller
// must make sure that at + 1 is still inside the frame.
int word(const LoggedFrame &f, int at)
{
    return f.data[at] | (f.data[at + 1] << 8);
}

// A value different from held within lo..hi.
int other(int held, int wanted, int lo, int hi)
{
    // An edit to the value already held would change nothing and send nothing, so the result moves
    // one step aside on a match. In 0..30, held 5 and wanted 5 give 4, while held 0 and wanted 0
    // give 1, as there is no room below. The range must hold at least two values.
    const int v = std::clamp(wanted, lo, hi);
    return v != held ? v : (v > lo ? v - 1 : v + 1);
}
}

class TestOutChannel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registers the picture resources by hand, which Qt needs when they are linked in from a
        // static library.
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_online.start());
    }

    void cleanupTestCase()
    {
        // The panel was made by the unit's host, so it goes before the unit is stopped.
        m_panel.reset();
        m_online.stop();
    }

    void init()
    {
        // Locks, manual mode and the dance set live in the unit and the model, which outlast the
        // panel. Without this reset a case would start with what the one before it left behind.
        m_online.setLocks(0, 0);
        device()->setManualMode(true);
        device()->setDanceMode(false);
        m_panel = m_online.host().make<CWidgetOutChannel>();
        // The reset's pauses are not what these tests look at.
        new FlowPace(0.05, m_panel.get());
        m_panel->show();
        m_panel->activateWindow();
        // A widget gets the keyboard focus only in an active window, and the edits below depend on
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
        // Clears the log of anything that building and showing the panel sent, so a case counts
        // only its own frames.
        m_online.tickUntilQuiet(0);
    }

    void cleanup()
    {
        m_panel.reset();
    }

    void constructionReplacesTheFormRanges()
    {
        QCOMPARE(child<QSpinBox>("spbxOutHPFFreq")->maximum(), 382);
        QCOMPARE(child<QSpinBox>("spbxOutLPFFreq")->minimum(), 65);
        QCOMPARE(child<QSpinBox>("spbxOutEQFreq_10")->minimum(), 35);
        QCOMPARE(child<QSpinBox>("spbxOutEQFreq_10")->value(), 238);
        QCOMPARE(child<QComboBox>("cbxHPFSlope")->currentText(), QStringLiteral("-24dB林奎瑞利"));
        // List lengths stand for their contents here: the microphone's high-pass list has 37
        // entries, and entry 16 is the last of its low-pass list.
        QCOMPARE(child<QComboBox>("cbxLPFSlope")->count(), 11);
        QCOMPARE(child<QComboBox>("spbxOutHPFFreq_mike")->count(), 37);
        QCOMPARE(child<QComboBox>("spbxOutLPFFreq_mike")->itemText(16), QStringLiteral("20.0KHz"));
        // An empty visible region covers every way of being out of sight, whether hidden, clipped
        // by a parent or lying outside it, which isHidden alone would not.
        for (const char *stray : {"slider_g14", "slider_g15", "label_g14", "sldrOutEQFreq", "sldrOutEQQ"})
            QVERIFY2(!child<QWidget>(stray)->visibleRegion().boundingRect().isValid(), stray);
        auto *peq = child<QAbstractButton>("radioButton_peq");
        auto *geq = child<QAbstractButton>("radioButton_geq");
        // Checking one button must clear the other, which shows that the two modes exclude each
        // other.
        geq->setChecked(true);
        QVERIFY(!peq->isChecked());
    }

    void bandEditGoesOutOnTheTick_data()
    {
        // Value is what goes into the control, expected the step that must arrive in the frame.
        // Sliders and frequency boxes take the step itself, while gain boxes take decibels with
        // 150 as 0 dB and ten steps per dB: 2.5 gives 150 + 25 = 175 and -0.3 gives 147. A control
        // name without a number belongs to band 0, so the suffix _10 means band 9.
        QTest::addColumn<int>("ch");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("mic frequency 1") << int(Mic) << "spbxOutEQFreq" << 0 << "freq" << 250.0 << 250;
        QTest::newRow("mic frequency 10") << int(Mic) << "spbxOutEQFreq_10" << 9 << "freq" << 300.0 << 300;
        QTest::newRow("music gain slider 3") << int(Music) << "sldrOutEQGain_3" << 2 << "gain" << 200.0 << 200;
        QTest::newRow("surround gain box 2") << int(Surround) << "spbxOutEQGain_2" << 1 << "gain" << 2.5 << 175;
        QTest::newRow("centre gain box -0.3") << int(Centre) << "spbxOutEQGain" << 0 << "gain" << -0.3 << 147;
        QTest::newRow("main Q 5") << int(Main) << "spbxOutEQQ_5" << 4 << "q" << 20.0 << 20;
        QTest::newRow("sub Q 1") << int(Sub) << "spbxOutEQQ" << 0 << "q" << 5.0 << 5;
    }

    void bandEditGoesOutOnTheTick()
    {
        QFETCH(int, ch);
        QFETCH(QString, control);
        QFETCH(int, band);
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(int, expected);
        device()->setCurrentChannel(ch);
        // Seeds the band with frequency 100, gain 150 and Q 10. No row expects the seed of its own
        // field, so each edit is a real change. The broadcast then makes the panel take these
        // values from the model, because an edit is judged against what the control shows.
        device()->setPeqBandPackedBypass(ch, band, 100 | (150 << 16), 10);
        device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
        m_online.drain();

        edit(control, value);
        // Editing a control also selects its band in the model.
        QCOMPARE(int(device()->selectedBand()), band);
        const Frames frames = m_online.tickUntilQuiet(3);
        const Frames sent = bandFrames(frames, ch, band);
        QCOMPARE(int(sent.size()), 1);
        // Frequency and gain are two-byte fields, the Q a single byte.
        const int got = field == "freq" ? word(sent[0], 2) : field == "gain" ? word(sent[0], 4) : sent[0].data[6];
        QCOMPARE(got, expected);
        const int held = field == "freq" ? device()->peqFreq(ch, band)
                         : field == "gain" ? device()->peqGain(ch, band)
                                           : device()->peqQ(ch, band);
        QCOMPARE(held, expected);
        // Only the edited band went out.
        QCOMPARE(int(OnlineUnit::framesOf(frames, PeqBand).size()), 1);
    }

    // Typing in a gain or Q box as a user does. Steps: "=text" types text,
    // "clear" empties the box, "tick" lets the tick run, "reload" has the
    // panel reload the bands, "return", "leave" (focus to another control),
    // "up" (arrow key).
    void typedValueGoesOutOnceComplete_data()
    {
        // The rows turn on when typed text counts as finished. After "4" and a pause the tick must
        // not send 190, and the reload must not overwrite the box; only the full 4.5 goes out, as
        // 195. The arrow row types 3 and steps up by 0.1, so it sends 181 for 3.1 and never 180.
        // An emptied box that loses focus sends nothing and shows the held step again, which for Q
        // step 10 reads 0.106.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("gain 4, pause, .5, Return")
            << "spbxOutEQGain_2" << QStringList{"clear", "=4", "tick", "reload", "=.5", "return"} << "gain"
            << QList<int>{195} << "4.5";
        QTest::newRow("Q cleared, then 1.414")
            << "spbxOutEQQ_2" << QStringList{"clear", "tick", "reload", "=1.414", "return"} << "q"
            << QList<int>{33} << "1.414";
        QTest::newRow("gain Return unchanged") << "spbxOutEQGain_2" << QStringList{"return", "return"} << "gain"
                                               << QList<int>{} << "0.0";
        QTest::newRow("gain typed, focus leaves")
            << "spbxOutEQGain_2" << QStringList{"clear", "=-2.5", "tick", "leave"} << "gain" << QList<int>{125}
            << "-2.5";
        QTest::newRow("Q emptied, focus leaves")
            << "spbxOutEQQ_2" << QStringList{"clear", "tick", "leave"} << "q" << QList<int>{} << "0.106";
        QTest::newRow("gain typed, then arrow step")
            << "spbxOutEQGain_2" << QStringList{"clear", "=3", "tick", "up"} << "gain" << QList<int>{181} << "3.1";
    }

    void typedValueGoesOutOnceComplete()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, steps);
        QFETCH(QString, field);
        QFETCH(QList<int>, sent);
        QFETCH(QString, shown);
        const int band = 1;
        device()->setCurrentChannel(Mic);
        // The rows rely on this seed: gain 150 is the 0.0 shown after an unchanged Return, and Q
        // 10 is the 0.106 that comes back in an emptied box.
        device()->setPeqBandPackedBypass(Mic, band, 100 | (150 << 16), 10);
        device()->broadcastRefresh(RefreshCode::CurveData, Mic, 0);
        m_online.drain();

        auto *box = child<QAbstractSpinBox>(control);
        focus(box);
        Frames frames;
        // Frames are kept from each tick in the steps, not just the last one, so a value sent too
        // early is counted and fails the comparison.
        auto collect = [&](const Frames &more) { frames.insert(frames.end(), more.begin(), more.end()); };
        for (const QString &step : steps) {
            if (step.startsWith('=')) {
                QTest::keyClicks(box, step.mid(1));
            } else if (step == "clear") {
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Backspace);
            } else if (step == "tick") {
                collect(m_online.tickUntilQuiet(3));
            } else if (step == "reload") {
                // Reloads while the box may hold half-typed text, the case in which a refresh
                // could wipe out what the user has entered.
                device()->broadcastRefresh(RefreshCode::CurveData, Mic, 0);
            } else if (step == "return") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (step == "leave") {
                // The slider belongs to the same band, so moving the focus there ends the typing
                // without selecting another band.
                focus(child<QWidget>("sldrOutEQGain_2"));
            } else if (step == "up") {
                QTest::keyClick(box, Qt::Key_Up);
            }
        }
        collect(m_online.tickUntilQuiet(6));
        QList<int> got;
        for (const LoggedFrame &f : bandFrames(frames, Mic, band))
            got << (field == "gain" ? word(f, 4) : int(f.data[6]));
        QCOMPARE(got, sent);
        // The total over all bands must equal the count for this band, so nothing was sent for a
        // neighbour.
        QCOMPARE(int(OnlineUnit::framesOf(frames, PeqBand).size()), int(sent.size()));
        QCOMPARE(box->text(), shown);
        // Calling last() on an empty list is not allowed, and rows that send nothing have no final
        // value to compare.
        if (!sent.isEmpty())
            QCOMPARE(field == "gain" ? device()->peqGain(Mic, band) : int(device()->peqQ(Mic, band)), sent.last());
    }

    // Before the unit has told its own, the model holds the low-pass 394,
    // past the end of the microphone's list: the list shows its last entry.
    void microphoneLowPassListIsNeverBlank()
    {
        device()->setLowPassFreqLocal(Mic, 394);
        // Going to another output and back makes the panel load the microphone's list again, now
        // with 394 in the model.
        device()->setCurrentChannel(Sub);
        device()->setCurrentChannel(Mic);
        auto *low = child<QComboBox>("spbxOutLPFFreq_mike");
        QCOMPARE(low->currentIndex(), low->count() - 1);
        QCOMPARE(low->currentText(), QStringLiteral("20.0KHz"));
        // The slider counts list entries, so it has to stop at the same last index as the list.
        QCOMPARE(child<QSlider>("sldrOutLPFFreq")->value(), low->count() - 1);
        device()->broadcastRefresh(RefreshCode::CurveData, Mic, 0);
        QCOMPARE(low->currentText(), QStringLiteral("20.0KHz"));
        // Showing it sends nothing.
        QCOMPARE(int(OnlineUnit::framesOf(m_online.tickUntilQuiet(3), EffectParam).size()), 0);
    }

    void gainBurstIsSentTwice_data()
    {
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("sends");
        // Both frames of the burst must carry 201, the final position. The 181 and 190 in between
        // are never sent, so the second frame repeats the end value and is not a leftover of the
        // movement.
        QTest::newRow("one move") << QList<int>{180} << 1;
        QTest::newRow("burst") << QList<int>{181, 190, 201} << 2;
    }

    void gainBurstIsSentTwice()
    {
        QFETCH(QList<int>, moves);
        QFETCH(int, sends);
        device()->setCurrentChannel(Mic);
        m_online.drain();
        auto *slider = child<QSlider>("sldrOutEQGain_2");
        focus(slider);
        // The moves follow one another without a tick between them, which is what makes them one
        // burst.
        for (int v : moves)
            pagetest::drag(slider, v);
        const Frames sent = bandFrames(m_online.tickUntilQuiet(9), Mic, 1);
        QCOMPARE(int(sent.size()), sends);
        for (const LoggedFrame &f : sent)
            QCOMPARE(word(f, 4), moves.last());
    }

    void theZeroDbButtonSendsUnityGain()
    {
        device()->setCurrentChannel(Music);
        // Starts at 220, well away from 150, so that pressing the button causes a change to send.
        device()->setPeqGainLocal(Music, 0, 220, 0);
        device()->broadcastRefresh(RefreshCode::CurveData, Music, 0);
        m_online.drain();
        auto *button = child<QAbstractButton>("btnset0dB");
        focus(button);
        button->click();
        const Frames sent = bandFrames(m_online.tickUntilQuiet(3), Music, 0);
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(word(sent[0], 4), 150);
        QCOMPARE(device()->peqGain(Music, 0), 150);
        // The slider of the same band has to follow the button, although the button is what was
        // pressed.
        QCOMPARE(child<QSlider>("sldrOutEQGain")->value(), 150);
    }

    void typeAndBypassGoOutAtOnce()
    {
        device()->setCurrentChannel(Music);
        // Band 6 is the one behind the controls with the suffix _7. Its values are set first so
        // that the type and the bypass are the only things that change.
        device()->setPeqBandPackedBypass(Music, 6, 300 | (150 << 16), 10);
        device()->broadcastRefresh(RefreshCode::CurveData, Music, 0);
        m_online.drain();
        auto *type = child<QComboBox>("cbxOutEQType_7");
        QCOMPARE(type->count(), 4); // the music output's band 7 may cut highs
        focus(type);
        pagetest::choose(type, 3);
        // Uses drain instead of running ticks: the choice of a type must already be on its way
        // when the control returns.
        Frames sent = bandFrames(m_online.drain(), Music, 6);
        QCOMPARE(int(sent.size()), 1);
        // The low four bits of byte 7 hold the type, and bit 0x10 holds the bypass checked further
        // down. One frame carries both, so sending one of them also sends the current state of the
        // other.
        QCOMPARE(sent[0].data[7] & 0x0F, 3);
        // A high cut band shows no gain.
        QVERIFY(child<QWidget>("sldrOutEQGain_7")->isHidden());
        QVERIFY(child<QWidget>("btnset0dB_7")->isHidden());
        QVERIFY(!child<QWidget>("spbxOutEQFreq_7")->isHidden());

        auto *bypass = child<QAbstractButton>("btnOutEQBypass_7");
        focus(bypass);
        bypass->click();
        sent = bandFrames(m_online.drain(), Music, 6);
        QCOMPARE(int(sent.size()), 1);
        QVERIFY(sent[0].data[7] & 0x10);
        QCOMPARE(int(device()->peqBypass(Music, 6)), 1);
    }

    // Value is an index into the output's frequency list, for the sliders too. Id is the parameter
    // number inside the command, which tells the microphone's high-pass 2 from the surround's 19
    // under the same EffectParam.
    void filterEditGoesOutOnTheTick_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::newRow("mic high-pass list") << int(Mic) << "spbxOutHPFFreq_mike" << 5 << EffectParam << 2;
        QTest::newRow("mic low-pass slider") << int(Mic) << "sldrOutLPFFreq" << 3 << EffectParam << 3;
        QTest::newRow("music high-pass list") << int(Music) << "spbxOutHPFFreq_mike" << 10 << MainParam << 1;
        QTest::newRow("centre low-pass list") << int(Centre) << "spbxOutLPFFreq_mike" << 4 << CenterParam << 6;
        QTest::newRow("surround high-pass slider") << int(Surround) << "sldrOutHPFFreq" << 7 << EffectParam << 19;
    }

    void filterEditGoesOutOnTheTick()
    {
        QFETCH(int, ch);
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(int, command);
        QFETCH(int, id);
        device()->setCurrentChannel(ch);
        const bool highPass = control.contains("HPF");
        const int held = highPass ? device()->highPassFreq(ch) : device()->lowPassFreq(ch);
        // The model may already hold the wanted index from an earlier case, and then no frame
        // would be sent. With 5 held and 5 wanted this picks 4.
        const int v = other(held, value, 0, 30);
        edit(control, v);
        const Frames frames = m_online.tickUntilQuiet(3);
        QCOMPARE(OnlineUnit::sentValues(frames, command, id), QList<int>{v});
        QCOMPARE(highPass ? device()->highPassFreq(ch) : device()->lowPassFreq(ch), v);
        // Checked on the list even when the slider was edited, since the two controls show the
        // same value and must move together.
        auto *list = child<QComboBox>(highPass ? "spbxOutHPFFreq_mike" : "spbxOutLPFFreq_mike");
        QCOMPARE(list->currentIndex(), v);
    }

    void subFiltersKeepTheirOrder_data()
    {
        // Typed is what the user enters and sent is what may leave the panel. The high-pass has to
        // stay at least one step below the low-pass: typing 150 under a low-pass of 120 sends 119,
        // and typing 70 for the low-pass above a high-pass of 100 sends 101.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("highPass");
        QTest::addColumn<int>("lowPass");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("sent");
        QTest::newRow("high-pass below low-pass") << "spbxOutHPFFreq" << 60 << 200 << 100 << 5 << 100;
        QTest::newRow("high-pass at low-pass") << "spbxOutHPFFreq" << 60 << 120 << 150 << 5 << 119;
        QTest::newRow("low-pass at high-pass") << "spbxOutLPFFreq" << 100 << 200 << 70 << 6 << 101;
    }

    void subFiltersKeepTheirOrder()
    {
        QFETCH(QString, control);
        QFETCH(int, highPass);
        QFETCH(int, lowPass);
        QFETCH(int, typed);
        QFETCH(int, id);
        QFETCH(int, sent);
        // Both limits are set before the switch to the sub, so the panel loads them together and
        // the edit is held against these values.
        device()->setHighPassFreqQuiet(Sub, highPass);
        device()->setLowPassFreqLocal(Sub, lowPass);
        device()->setCurrentChannel(Sub);
        m_online.drain();
        edit(control, typed);
        const Frames frames = OnlineUnit::framesOf(m_online.tickUntilQuiet(3), SubParam);
        QCOMPARE(int(frames.size()), 1);
        QCOMPARE(int(frames[0].data[0]), id);
        // Sub filter frames start with the id, so the frequency sits in bytes 1 and 2.
        QCOMPARE(word(frames[0], 1), sent);
        // The box has to show the corrected number, or it would disagree with the unit.
        QCOMPARE(child<QSpinBox>(control.toLatin1().constData())->value(), sent);
    }

    void subSlopeGoesOutAtOnce()
    {
        device()->setCurrentChannel(Sub);
        m_online.drain();
        auto *slope = child<QComboBox>("cbxHPFSlope");
        QVERIFY(!slope->isHidden());
        // Takes whichever of 3 and 4 is not held, because choosing the current slope would change
        // nothing.
        const int type = device()->highPassType(Sub) == 3 ? 4 : 3;
        pagetest::choose(slope, type);
        const Frames frames = OnlineUnit::framesOf(m_online.drain(), SubParam);
        QCOMPARE(int(frames.size()), 1);
        // The slope has no id of its own. It travels in byte 3 of the high-pass frame with id 5,
        // next to the frequency.
        QCOMPARE(int(frames[0].data[0]), 5);
        QCOMPARE(int(frames[0].data[3]), type);
        QCOMPARE(device()->highPassType(Sub), type);
    }

    // A wheel over a sub filter slider that shows a value loaded below its
    // range: the first notch moves from the range's floor, the next ones on
    // from there.
    void wheelFromBelowTheRangeMovesFromTheFloor()
    {
        constexpr int Floor = 35; // the sub high-pass's lowest step
        device()->setHighPassFreqQuiet(Sub, 20);
        device()->setCurrentChannel(Sub);
        m_online.drain();
        auto *slider = child<QSlider>("sldrOutHPFFreq");
        // The slider can stand at 20 although the lowest step is 35, so it has to accept loaded
        // values below the floor. A plain wheel step would therefore start from 20.
        QCOMPARE(slider->value(), 20);
        // The distance Qt moves a slider for one notch of 120: scroll lines times single step, but
        // no more than a page. With 3 lines and a single step of 1 the three notches would end at
        // 38, 41 and 44.
        const int notch = std::min(QApplication::wheelScrollLines() * slider->singleStep(), slider->pageStep());
        QList<int> sent;
        for (int n = 0; n < 3; ++n) {
            const QPointF at = QPointF(slider->rect().center());
            // The angle of 120 is one full notch upwards. The ticks that follow each event send
            // its value before the next one, so the steps are seen one by one.
            QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &event);
            for (const LoggedFrame &f : OnlineUnit::framesOf(m_online.tickUntilQuiet(3), SubParam))
                if (f.data[0] == 5)
                    sent << word(f, 1);
        }
        QCOMPARE(sent, (QList<int>{Floor + notch, Floor + 2 * notch, Floor + 3 * notch}));
        QCOMPARE(slider->value(), Floor + 3 * notch);
    }

    // The panel's own reloads, with any control focused, never reach the unit.
    void switchingOutputsSendsNothing()
    {
        // Values the sub's boxes cannot show, and list indexes below their range.
        device()->setHighPassFreqQuiet(Sub, 20);
        device()->setLowPassFreqLocal(Sub, 300);
        device()->setHighPassFreqQuiet(Mic, 0);
        device()->setLowPassFreqLocal(Mic, 0);
        device()->setCurrentChannel(Mic);
        device()->setCurrentChannel(Sub);
        // What the seeding and the first two switches caused is cleared, and the count starts with
        // the loop.
        m_online.drain();
        focus(child<QWidget>("spbxOutHPFFreq"));
        // Sub and Mic come up twice, so their out-of-range values are loaded both near the start
        // and again at the end, after each other output has been shown.
        for (int ch : {Mic, Sub, Music, Centre, Surround, Main, Sub, Mic}) {
            device()->setCurrentChannel(ch);
            device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
            // Looks at the whole log and not at one command, since no kind of frame may come from
            // a reload. The check runs for each output, so a failure belongs to the switch just
            // made.
            QCOMPARE(int(m_online.tickUntilQuiet(3).size()), 0);
        }
        QCOMPARE(child<QComboBox>("cbxHPFSlope")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>("cbxLPFSlope")->currentIndex(), 0);
    }

    void eqSwitchesGoOutAtOnce_data()
    {
        // Kind is the first byte of the frame: 0 for the bypass and 1 for the equalizer mode,
        // where on = 1 means graphic and 0 parametric.
        QTest::addColumn<int>("ch");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("on");
        QTest::newRow("mic bypass") << int(Mic) << "btnBypass" << 0 << 1;
        QTest::newRow("music graphic") << int(Music) << "radioButton_geq" << 1 << 1;
        QTest::newRow("main parametric") << int(Main) << "radioButton_peq" << 1 << 0;
    }

    void eqSwitchesGoOutAtOnce()
    {
        QFETCH(int, ch);
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(int, on);
        device()->setCurrentChannel(ch);
        device()->setEqBypass(ch, 0);
        // Starts from the mode opposite to the one the button sets, so the click is a change. For
        // on = 1 the model begins at 0.
        device()->setEqMode(ch, on ? 0 : 1);
        device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
        m_online.drain();
        child<QAbstractButton>(button.toLatin1().constData())->click();
        const Frames frames = OnlineUnit::framesOf(m_online.drain(), EqSwitch);
        QCOMPARE(int(frames.size()), 1);
        // The whole frame is compared: kind, output and new state, in this order and with nothing
        // after them.
        QCOMPARE(frames[0].data, (std::vector<std::uint8_t>{std::uint8_t(kind), std::uint8_t(ch), std::uint8_t(on)}));
        QCOMPARE(int(kind == 0 ? device()->eqBypass(ch) : device()->eqMode(ch)), on);
        if (kind == 1) {
            // The two equalizer pages take turns: the graphic one is hidden for mode 0, the
            // parametric one for mode 1.
            QCOMPARE(child<QWidget>("geqwidget")->isHidden(), on == 0);
            QCOMPARE(child<QWidget>("peqwidget")->isHidden(), on == 1);
        }
    }

    void graphicGainGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("value");
        QTest::newRow("slider 2") << "slider_g2" << 1 << 200;
        // The value is only the expected result here. The control is a button, so edit clicks it
        // and does not use the number.
        QTest::newRow("0 dB 5") << "btnset0dB_g5" << 4 << 150;
    }

    void graphicGainGoesOutOnTheTick()
    {
        QFETCH(QString, control);
        QFETCH(int, band);
        QFETCH(int, value);
        device()->setCurrentChannel(Mic);
        device()->setEqMode(Mic, 1);
        // A start of 100 differs from both expected gains, 200 and 150, so neither row is a change
        // to the same value.
        device()->setGeqGainLocal(Mic, band, 100);
        device()->broadcastRefresh(RefreshCode::CurveData, Mic, 0);
        m_online.drain();
        edit(control, value);
        const Frames frames = OnlineUnit::framesOf(m_online.tickUntilQuiet(3), GeqGain);
        QCOMPARE(int(frames.size()), 1);
        // The gain fills bytes 2 and 3, low byte first. Both expected gains are below 256, so the
        // high byte is 0.
        QCOMPARE(frames[0].data, (std::vector<std::uint8_t>{Mic, std::uint8_t(band), std::uint8_t(value), 0, 0}));
        QCOMPARE(device()->geqGain(Mic, band), value);
        // The caption turns the step into decibels with one decimal: 200 gives (200 - 150) / 10 =
        // "5.0dB", and 150 gives "0.0dB".
        QCOMPARE(child<QLabel>(("label_g" + QString::number(band + 1)).toLatin1().constData())->text(),
                 QString::number((value - 150) / 10.0, 'f', 1) + "dB");
    }

    // An edit waits for the tick with the output it was made on.
    void pendingEditKeepsItsOutput_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("frequency mic to music") << "spbxOutEQFreq" << int(Mic) << int(Music);
        QTest::newRow("gain music to surround") << "sldrOutEQGain" << int(Music) << int(Surround);
        QTest::newRow("graphic gain music to mic") << "slider_g1" << int(Music) << int(Mic);
        QTest::newRow("high-pass mic to centre") << "spbxOutHPFFreq_mike" << int(Mic) << int(Centre);
    }

    void pendingEditKeepsItsOutput()
    {
        QFETCH(QString, control);
        QFETCH(int, from);
        QFETCH(int, to);
        const bool graphic = control.startsWith("slider_g");
        // Both outputs get the mode that shows the edited control. A hidden control could not take
        // the focus that edit asks for.
        device()->setEqMode(from, graphic ? 1 : 0);
        device()->setEqMode(to, graphic ? 1 : 0);
        device()->setCurrentChannel(from);
        m_online.drain();
        // A snapshot of the first band and the high-pass of one output. Taken of the target before
        // and after, it reveals an edit that ended up on the wrong output, whichever value it hit.
        struct Probe { int freq, gain, geq, highPass; };
        auto probe = [this](int ch) {
            return Probe{device()->peqFreq(ch, 0), device()->peqGain(ch, 0), device()->geqGain(ch, 0),
                         device()->highPassFreq(ch)};
        };
        const Probe before = probe(to);
        int v = 0;
        // Each branch picks a value the source output does not hold yet, within the range given
        // for that kind of control. Gains run to 270 here, which is (270 - 150) / 10 = 12 dB.
        if (control == "spbxOutEQFreq")
            v = other(device()->peqFreq(from, 0), 260, 35, 394);
        else if (control == "sldrOutEQGain")
            v = other(device()->peqGain(from, 0), 210, 0, 270);
        else if (graphic)
            v = other(device()->geqGain(from, 0), 90, 0, 270);
        else
            v = other(device()->highPassFreq(from), 9, 0, 30);
        edit(control, v);
        // The order is the point of the test: the output changes after the edit but before any
        // tick has run, so the edit is still waiting when the panel shows other values.
        device()->setCurrentChannel(to);
        const Frames frames = m_online.tickUntilQuiet(3);

        if (graphic) {
            const Frames sent = OnlineUnit::framesOf(frames, GeqGain);
            QCOMPARE(int(sent.size()), 1);
            QCOMPARE(int(sent[0].data[0]), from);
            QCOMPARE(device()->geqGain(from, 0), v);
        } else if (control.contains("HPF")) {
            QCOMPARE(OnlineUnit::sentValues(frames, EffectParam, 2), QList<int>{v});
            // The microphone's high-pass goes out under EffectParam and the centre's under
            // CenterParam, so a frame under the latter would mean that the edit followed the
            // switch.
            QVERIFY(OnlineUnit::framesOf(frames, CenterParam).empty());
            QCOMPARE(device()->highPassFreq(from), v);
        } else {
            QCOMPARE(int(bandFrames(frames, from, 0).size()), 1);
            QVERIFY(bandFrames(frames, to, 0).empty());
            QCOMPARE(control == "spbxOutEQFreq" ? device()->peqFreq(from, 0) : device()->peqGain(from, 0), v);
        }
        const Probe after = probe(to);
        QCOMPARE(after.freq, before.freq);
        QCOMPARE(after.gain, before.gain);
        QCOMPARE(after.geq, before.geq);
        QCOMPARE(after.highPass, before.highPass);
    }

    // An edit made on the sing set is not written into the dance set.
    void pendingEditIsDroppedWhenTheSetChanges()
    {
        device()->setCurrentChannel(Main);
        m_online.drain();
        // Each set has its own gain for this band. Both are read before the edit, and the model
        // goes back to the sing set so that the edit starts there.
        const int sing = device()->peqGain(Main, 0);
        device()->setDanceMode(true);
        const int dance = device()->peqGain(Main, 0);
        device()->setDanceMode(false);
        edit("sldrOutEQGain", other(sing, 230, 0, 270));
        device()->setDanceMode(true);
        // A pending edit follows its output but not its set: after the change to the dance set it
        // is given up, neither sent now nor kept for later.
        QVERIFY(bandFrames(m_online.tickUntilQuiet(3), Main, 0).empty());
        QCOMPARE(device()->peqGain(Main, 0), dance);
        device()->setDanceMode(false);
        // Back on the sing set the old gain still stands, so the dropped edit has not reached the
        // model either.
        QCOMPARE(device()->peqGain(Main, 0), sing);
    }

    void oneBandResetOnTheTick()
    {
        device()->setCurrentChannel(Mic);
        // Fills the band with values that differ from the defaults: frequency 300, gain 200, Q 30
        // and a non-zero byte for type and bypass. Every field then has to change for the frame
        // below to match.
        device()->setPeqBandPackedBypass(Mic, 0, 300 | (200 << 16), 30 | (0x12 << 8));
        m_online.drain();
        // Only arranges the reset; the frame is expected from the tick that follows.
        m_panel->onSetPEQReset();
        const Frames sent = bandFrames(m_online.tickUntilQuiet(1), Mic, 0);
        QCOMPARE(int(sent.size()), 1);
        // Read by position: output 0, band 0, frequency 119, gain 150, Q 11, and a last byte of 0
        // for type and bypass. Both two-byte numbers have the low byte first.
        QCOMPARE(sent[0].data, (std::vector<std::uint8_t>{Mic, 0, 119, 0, 150, 0, 11, 0}));
        QCOMPARE(device()->peqFreq(Mic, 0), 119);
        QCOMPARE(int(device()->peqType(Mic, 0)), 0);
        QCOMPARE(int(device()->peqBypass(Mic, 0)), 0);
    }

    void resetOfAllBands_data()
    {
        // Mode selects which equalizer is showing, 0 parametric and 1 graphic, and so which kind
        // of frames the reset sends.
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accept");
        QTest::newRow("mic parametric") << int(Mic) << 0 << true;
        QTest::newRow("surround graphic") << int(Surround) << 1 << true;
        QTest::newRow("declined") << int(Music) << 0 << false;
    }

    void resetOfAllBands()
    {
        QFETCH(int, ch);
        QFETCH(int, mode);
        QFETCH(bool, accept);
        device()->setCurrentChannel(ch);
        device()->setEqMode(ch, mode);
        // Both equalizers are moved off their defaults on every band, so a band that the reset
        // skips keeps its 60 and is noticed.
        for (int b = 0; b < bandCount(ch); ++b) {
            device()->setPeqBandPackedBypass(ch, b, 60 | (200 << 16), 5);
            device()->setGeqGainLocal(ch, b, 60);
        }
        device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
        m_online.drain();
        // Must come before the click. The question is modal and holds the click until it is
        // answered, so an answer arranged afterwards would never be reached.
        answerQuestion(accept);
        child<QAbstractButton>("btnOutEQReset")->click();
        // The reset must have released each busy level it took, or the device would go on counting
        // as busy.
        QCOMPARE(device()->busyLevel(), 0);
        const Frames frames = m_online.drain();
        // A declined question leaves everything alone: no frame at all, and the first band keeps
        // its 60.
        if (!accept) {
            QVERIFY(frames.empty());
            QCOMPARE(device()->peqFreq(ch, 0), 60);
            return;
        }
        if (mode == 0) {
            QCOMPARE(int(frames.size()), bandCount(ch));
            for (int b = 0; b < bandCount(ch); ++b) {
                // Frames are expected in band order with the default frequency split into two
                // bytes: a step of 300 would be sent as 44 and 1, and 119 as 119 and 0.
                const int step = BandFreqDefaults::Steps[ch][b];
                QCOMPARE(frames[b].data, (std::vector<std::uint8_t>{std::uint8_t(ch), std::uint8_t(b),
                                                                    std::uint8_t(step & 0xFF), std::uint8_t(step >> 8),
                                                                    150, 0, std::uint8_t(BandFreqDefaults::QSteps[ch]), 0}));
                QCOMPARE(device()->peqGain(ch, b), 150);
            }
            QCOMPARE(child<QSpinBox>("spbxOutEQFreq")->value(), BandFreqDefaults::Steps[ch][0]);
        } else {
            // Filters by command, unlike the parametric branch, which requires the band frames to
            // be the only ones sent.
            const Frames sent = OnlineUnit::framesOf(frames, GeqGain);
            QCOMPARE(int(sent.size()), bandCount(ch));
            for (int b = 0; b < bandCount(ch); ++b) {
                QCOMPARE(int(sent[b].data[1]), b);
                // Graphic gain frames have no frequency, so the gain already starts at byte 2.
                QCOMPARE(word(sent[b], 2), 150);
                QCOMPARE(device()->geqGain(ch, b), 150);
            }
            QCOMPARE(child<QSlider>("slider_g1")->value(), 150);
        }
    }

    void channelChangeLoadsItsOwnLists_data()
    {
        // Counts and end entries identify a list without spelling it out. Some outputs have an
        // extra entry for switching the filter off, first in the high-pass list and last in the
        // low-pass list; the microphone has none.
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("highCount");
        QTest::addColumn<QString>("highFirst");
        QTest::addColumn<int>("lowCount");
        QTest::addColumn<QString>("lowLast");
        QTest::addColumn<QString>("caption7");
        QTest::newRow("mic") << int(Mic) << 37 << "20Hz" << 17 << "20.0KHz" << "1.6KHz";
        QTest::newRow("music") << int(Music) << 38 << "关" << 26 << "关" << "16KHz";
        QTest::newRow("centre") << int(Centre) << 58 << "关" << 37 << "关" << "10KHz";
        QTest::newRow("surround") << int(Surround) << 192 << "关闭" << 18 << "关闭" << "10KHz";
    }

    void channelChangeLoadsItsOwnLists()
    {
        QFETCH(int, ch);
        QFETCH(int, highCount);
        QFETCH(QString, highFirst);
        QFETCH(int, lowCount);
        QFETCH(QString, lowLast);
        QFETCH(QString, caption7);
        // Passing through the sub makes the next line a real change of output, even when the model
        // is already on the wanted one.
        device()->setCurrentChannel(Sub);
        device()->setCurrentChannel(ch);
        auto *high = child<QComboBox>("spbxOutHPFFreq_mike");
        auto *low = child<QComboBox>("spbxOutLPFFreq_mike");
        QCOMPARE(high->count(), highCount);
        QCOMPARE(high->itemText(0), highFirst);
        QCOMPARE(low->count(), lowCount);
        QCOMPARE(low->itemText(lowCount - 1), lowLast);
        // Slider positions are list indexes, so 37 entries give a maximum of 36.
        QCOMPARE(child<QSlider>("sldrOutHPFFreq")->maximum(), highCount - 1);
        QVERIFY(!high->isHidden());
        QVERIFY(child<QWidget>("spbxOutHPFFreq")->isHidden());
        QVERIFY(child<QWidget>("cbxHPFSlope")->isHidden());
        // The music output still gets its 26 low-pass entries, but the list is kept out of sight.
        QCOMPARE(low->isHidden(), ch == Music);
        QCOMPARE(child<QLabel>("str_g7")->text(), caption7);
        // Band frames are numbered from 1, and one is hidden when the output has fewer bands than
        // its number. The loop starts at 4, since the first three are not in question here.
        for (int j = 4; j <= 10; ++j)
            QCOMPARE(child<QWidget>(("widgetEQ_" + QString::number(j)).toLatin1().constData())->isHidden(),
                     bandCount(ch) < j);
    }

    void subAndMainShowTheirOwnFilterControls()
    {
        device()->setCurrentChannel(Sub);
        for (const char *shown : {"spbxOutHPFFreq", "spbxOutLPFFreq", "cbxHPFSlope", "cbxLPFSlope", "label_7"})
            QVERIFY2(!child<QWidget>(shown)->isHidden(), shown);
        QVERIFY(child<QWidget>("spbxOutHPFFreq_mike")->isHidden());
        // These limits belong to the sub. The same high-pass box goes up to 382 when the panel has
        // just been built, so the switch has to set its range anew.
        QCOMPARE(child<QSpinBox>("spbxOutHPFFreq")->maximum(), 238);
        QCOMPARE(child<QSpinBox>("spbxOutEQFreq")->maximum(), 274);
        device()->setCurrentChannel(Main);
        // The main output has no filter section, so sliders, boxes, lists and their labels all
        // have to go, not only the input fields.
        for (const char *hidden : {"sldrOutHPFFreq", "sldrOutLPFFreq", "spbxOutHPFFreq", "spbxOutHPFFreq_mike",
                                   "cbxHPFSlope", "label_5", "label_6", "label_7", "label_8"})
            QVERIFY2(child<QWidget>(hidden)->isHidden(), hidden);
        // Band 5 is shown and band 6 is not, which places the end of the main output's bands
        // exactly.
        QVERIFY(!child<QWidget>("widgetEQ_5")->isHidden());
        QVERIFY(child<QWidget>("widgetEQ_6")->isHidden());
    }

    void bandSelectionMovesTheHighlight()
    {
        device()->setCurrentChannel(Mic);
        device()->setEqMode(Mic, 0);
        device()->setSelectedBand(2);
        // The highlight is a different handle picture in the slider's style sheet. Bands count
        // from 0 in the model and from 1 in the names, so band 2 is the slider with the suffix _3.
        QVERIFY(child<QSlider>("sldrOutEQGain_3")->styleSheet().contains("gain_handle03.png"));
        QVERIFY(!child<QSlider>("sldrOutEQGain")->styleSheet().contains("gain_handle03.png"));
        // 14 lies beyond the ten sliders. Such a selection must clear the old highlight and set
        // none.
        device()->setSelectedBand(14);
        for (int j = 1; j <= 10; ++j) {
            // The first slider has no number in its name, so it cannot be built like the others.
            const QString name = j == 1 ? QStringLiteral("sldrOutEQGain") : "sldrOutEQGain_" + QString::number(j);
            QVERIFY(!child<QSlider>(name.toLatin1().constData())->styleSheet().contains("gain_handle03.png"));
        }
    }

    void programImageLoadsThreeOutputs()
    {
        // Works on a copy, so the model sees the new image only once it is filled in and marked
        // valid.
        ProgramImage image = device()->liveImage();
        struct Out { int ch; int flags; int highPass; int lowPass; };
        // Bit 0 of the flags is the bypass and bit 7 the equalizer mode: 0x81 stands for bypassed
        // and graphic, 0x01 for bypassed and parametric, 0x00 for neither.
        const Out outs[] = {{Mic, 0x81, 4, 6}, {Music, 0x00, 12, 20}, {Surround, 0x01, 30, 9}};
        using F = ProgramImageLayout::Field;
        // Rows follow the order of outs, because one index i serves both tables.
        const F fields[][2] = {{F::MicHighPass, F::MicLowPass}, {F::MusicHighPass, F::MusicLowPass},
                               {F::SurroundHighPass, F::SurroundLowPass}};
        const auto sing = ProgramImage::ProgramSet::Sing;
        for (int i = 0; i < 3; ++i) {
            const Out &o = outs[i];
            QVERIFY(image.setFilterFlags(o.ch, sing, o.flags));
            QVERIFY(image.setValue(fields[i][0], o.highPass));
            QVERIFY(image.setValue(fields[i][1], o.lowPass));
            for (int b = 0; b < bandCount(o.ch); ++b) {
                // Each value depends on the band, and the frequency on the output as well, so
                // swapped bands or outputs would be noticed. The music output's band 6 gets 100 +
                // 60 + 1 = 161, which its frequency box has to show at the end. Only band 1 is
                // bypassed.
                QVERIFY(image.setPeqBand(o.ch, sing, b, PeqBandBytes::make(100 + 10 * b + o.ch, 140 + b, 7, b % 3, b == 1)));
                QVERIFY(image.setGeqGain(o.ch, sing, b, 120 + b + o.ch));
            }
        }
        image.markValid();
        device()->liveImage() = image;
        device()->setCurrentChannel(Music);
        m_online.drain();
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        // Loading an image changes the model and the panel but sends nothing back to the unit.
        QVERIFY(m_online.drain().empty());

        for (const Out &o : outs) {
            QCOMPARE(int(device()->eqBypass(o.ch)), o.flags & 1);
            QCOMPARE(int(device()->eqMode(o.ch)), o.flags >> 7);
            QCOMPARE(device()->highPassFreq(o.ch), o.highPass);
            QCOMPARE(device()->lowPassFreq(o.ch), o.lowPass);
            for (int b = 0; b < bandCount(o.ch); ++b) {
                QCOMPARE(device()->peqFreq(o.ch, b), 100 + 10 * b + o.ch);
                QCOMPARE(device()->peqGain(o.ch, b), 140 + b);
                QCOMPARE(int(device()->peqType(o.ch, b)), b % 3);
                QCOMPARE(int(device()->peqBypass(o.ch, b)), b == 1 ? 1 : 0);
                QCOMPARE(device()->geqGain(o.ch, b), 120 + b + o.ch);
            }
        }
        // The music output is current: its controls show the image.
        QCOMPARE(child<QSpinBox>("spbxOutEQFreq_7")->value(), 161);
        // The list takes the stored high-pass value directly as its index.
        QCOMPARE(child<QComboBox>("spbxOutHPFFreq_mike")->currentIndex(), 12);
        QVERIFY(child<QAbstractButton>("btnOutEQBypass_2")->isChecked());
        QVERIFY(child<QWidget>("spbxOutEQQ_2")->isHidden()); // a low shelf has no bandwidth
        QVERIFY(child<QAbstractButton>("radioButton_peq")->isChecked());
    }

    void lockCoverDisablesTheControls_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("flagsA");
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<int>("width");
        // Outputs have separate lock bits, some in the first flag byte and some in the second. The
        // row with another lock sets the whole second byte and a different bit of the first, and
        // the microphone must still stay free. The sub is also covered without any lock when
        // manual mode is off.
        QTest::newRow("mic locked") << int(Mic) << 0x02 << 0 << true << true << 830;
        QTest::newRow("mic other lock") << int(Mic) << 0x01 << 0xFF << true << false << 830;
        QTest::newRow("music locked") << int(Music) << 0 << 0x02 << true << true << 620;
        QTest::newRow("sub locked") << int(Sub) << 0 << 0x20 << true << true << 400;
        QTest::newRow("sub automatic mode") << int(Sub) << 0 << 0 << false << true << 400;
        QTest::newRow("centre locked") << int(Centre) << 0 << 0x80 << true << true << 460;
        QTest::newRow("surround locked") << int(Surround) << 0x04 << 0 << true << true << 400;
        QTest::newRow("main locked") << int(Main) << 0 << 0x04 << true << true << 500;
        QTest::newRow("main free") << int(Main) << 0 << 0 << true << false << 500;
    }

    void lockCoverDisablesTheControls()
    {
        QFETCH(int, ch);
        QFETCH(int, flagsA);
        QFETCH(int, flagsB);
        QFETCH(bool, manual);
        QFETCH(bool, covered);
        QFETCH(int, width);
        device()->setCurrentChannel(ch);
        device()->setEqMode(ch, 0);
        m_online.setLocks(flagsA, flagsB);
        device()->setManualMode(manual);
        // The panel takes up changed locks and modes on the tick, so the cover is looked at only
        // after one has run.
        m_online.tickUntilQuiet(1);
        auto *cover = child<QWidget>("THR_param");
        QCOMPARE(cover->isHidden(), !covered);
        // Compared for free outputs too: the cover keeps the size that fits the current output
        // even while it is hidden.
        QCOMPARE(cover->geometry(), QRect(2, 2, width, 370));
        auto *freq = child<QSpinBox>("spbxOutEQFreq");
        QCOMPARE(freq->isEnabled(), !covered);
        QCOMPARE(child<QWidget>("btnOutEQReset")->isEnabled(), !covered);
        if (!covered)
            return;
        // Neither keys nor the wheel reach a covered control.
        freq->setFocus();
        // A disabled widget refuses the focus, so a key typed by the user cannot end up in it.
        QVERIFY(!freq->hasFocus());
        const int before = freq->value();
        QTest::keyClick(freq, Qt::Key_Up);
        QCOMPARE(freq->value(), before);
        QVERIFY(m_online.tickUntilQuiet(3).empty());
        // With the lock gone, one tick has to bring back both the view and the controls, without
        // switching the output.
        m_online.setLocks(0, 0);
        device()->setManualMode(true);
        m_online.tickUntilQuiet(1);
        QVERIFY(cover->isHidden());
        QVERIFY(freq->isEnabled());
    }

private:
    template <typename T>
    T *child(const char *name) const
    {
        // Finds a control by object name and type. A missing one ends the whole run with its name
        // in the message, so callers may use the result without testing it for null.
        T *w = m_panel->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    template <typename T>
    T *child(const QString &name) const
    {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid during the call.
        return child<T>(name.toLatin1().constData());
    }

    // As a user's click: the box left behind takes what was typed in it.
    static void focus(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        // The focus may arrive only after events have been handled, so this waits for it instead
        // of checking once.
        QTRY_VERIFY(w->hasFocus());
    }

    // The text a box shows for a value, as the user would type it.
    template <typename Box, typename Value>
    static QString textOf(Box *box, Value value)
    {
        // The box is only borrowed to format the value, and the old one is put back afterwards.
        // With its signals blocked the panel does not take either change for an edit.
        const QSignalBlocker blocker(box);
        const Value was = box->value();
        box->setValue(value);
        // cleanText leaves out any prefix or suffix the box displays, which a user would not type.
        const QString text = box->cleanText();
        box->setValue(was);
        return text;
    }

    static void typeAndReturn(QAbstractSpinBox *box, const QString &text)
    {
        // Selecting everything first makes the new text replace the old one. Return at the end
        // completes the entry, without which the typed value might still be waiting.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Gives the control focus and changes it as the user would.
    void edit(const QString &name, double value)
    {
        // The type of the control decides how the value is used: boxes get it typed as text,
        // sliders and lists take it as a whole number, and buttons are clicked whatever it is. A
        // widget of any other type only receives the focus.
        QWidget *w = child<QWidget>(name);
        focus(w);
        if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
            typeAndReturn(d, textOf(d, value));
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            typeAndReturn(s, textOf(s, int(value)));
        else if (auto *s = qobject_cast<QSlider *>(w))
            pagetest::drag(s, int(value));
        else if (auto *c = qobject_cast<QComboBox *>(w))
            pagetest::choose(c, int(value));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->click();
    }

    // Answers the reset question once it shows.
    void answerQuestion(bool accept)
    {
        // As a child of the panel the timer goes away with it, even if no question ever appears.
        auto *timer = new QTimer(m_panel.get());
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, timer, [timer, accept] {
            // The timer keeps firing inside the event loop of the modal box. Until the box is up
            // there is nothing to answer, and the next round, 20 ms later, looks again.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Picks the button by its role and not by its caption, so the language of the box does
            // not matter.
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) == (accept ? QMessageBox::AcceptRole : QMessageBox::RejectRole))
                    b->click();
            // The timer is deleted later because this code runs inside its own timeout signal.
            timer->deleteLater();
        });
        timer->start();
    }

    IDEVICE *device() const { return m_online.device(); }

    OnlineUnit m_online;
    // Declared after m_online, so that it is destroyed first if cleanup has not already done so.
    std::unique_ptr<CWidgetOutChannel> m_panel;
};

QTEST_MAIN(TestOutChannel)
#include "tst_outchannel.moc"
