/*
 * Runs the sub and the centre page through the same cases: start values, edits, loading, switching
 * sets, limits and lock covers. A row opens a fresh page through the shared fixture, acts on a
 * control or changes the unit's state, lets a stated number of ticks pass, and then compares the
 * frames sent, the unit's memory, the live image and what the page shows. Setup byte 14 chooses
 * the set, 0 for sing and non-zero for dance, and byte 15 the mode, 0 for automatic and 1 for
 * manual. A test that changes byte 14 also has to call changedance or broadcast a load, or the
 * page keeps the old levels.
 */
#include "LevelPageFixture.h"

#include "IDEVICE.h"
#include "RefreshCode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

using pagetest::child;
using pagetest::edit;
using pagetest::focus;
using namespace LevelCommand;

// What the sub and the centre page do alike, each case a row naming its page,
// on the real road: control, tick, protocol, emulated unit, refresh, page.
namespace {
constexpr auto Sub = LevelPageKind::Sub;
constexpr auto Centre = LevelPageKind::Centre;
} // namespace

class TestSubCentre : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void cleanupTestCase() { m_fx.stop(); }
    // Qt Test runs this after each data row, also after a failed one, so the next row does not
    // inherit a page or a recorder that still listens.
    void cleanup() { m_fx.close(); }

    // Levels move in half-dB steps, but the pages count from different points: the sub output has
    // 0.0 dB at 41, the centre output at 61. So the same start position 41 reads 0.0 dB on one
    // page and (41 - 61) / 2 = -10.0 dB on the other.
    void constructionShowsTheStartValuesAndSendsNothing_data()
    {
        addPageColumn();
        QTest::addColumn<QStringList>("shown");
        pageRow(Sub, "start values") << QStringList{
            "sldr_outputgain=41", "spinBox_outputgain=0.0dB", "spinBox_direct_gain=-10.0dB",
            "spinbox_comp_threshold=0.0dBu", "btn_phase_0=checked", "btn_comp_off=checked",
            "groupBox_comp=压缩", "label_title=超低音", "THR_param_2=hidden"};
        pageRow(Centre, "start values") << QStringList{
            "sldr_output=41", "sldr_direct=41", "sldr_effect=41", "sldr_music=41", "spinBox_output=-10.0dB",
            "spinBox_music_delay=0.0毫秒", "THR_param_2=hidden"};
    }

    void constructionShowsTheStartValuesAndSendsNothing()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(QStringList, shown);
        QVERIFY(m_fx.open(kind));
        // Filling the controls with start values must not count as an edit.
        QVERIFY(m_fx.sentOnOpen().empty());
        QCOMPARE(m_fx.states(shown), shown);
    }

    // The value column holds the raw step that goes to the unit, while a typed action holds dB,
    // dBu or milliseconds. Rows that type a number therefore also test the conversion.
    void editGoesOutOnTheTick_data()
    {
        addPageColumn();
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown"); // "control=text" afterwards, when given
        QTest::addColumn<int>("which");     // the setup refresh it raises, or -1
        pageRow(Sub, "output slider") << "sldr_outputgain" << "slider:50" << SubParam << 0 << 50 << "" << -1;
        // -3.2 dB lies between step 34 (-3.5 dB) and step 35 (-3.0 dB), and the lower one is
        // expected. The box then has to show -3.5, the value really sent, and not the text typed.
        pageRow(Sub, "output -3.2 steps down") << "spinBox_outputgain" << "type:-3.2" << SubParam << 0 << 34
                                               << "spinBox_outputgain=-3.5dB" << -1;
        pageRow(Sub, "output +10") << "spinBox_outputgain" << "type:10" << SubParam << 0 << 61 << "" << -1;
        // The direct level has 0.0 dB at 61, so -30.5 dB is 61 steps below it, which is step 0.
        // The box shows that step as a word instead of a number.
        pageRow(Sub, "direct -30.5 is silence") << "spinBox_direct_gain" << "type:-30.5" << SubParam << 2 << 0
                                                << "spinBox_direct_gain=静音" << -1;
        pageRow(Sub, "music slider") << "sldr_musicgain" << "slider:10" << SubParam << 3 << 10 << "" << -1;
        pageRow(Sub, "delay 0.7 ms") << "spinBox_delay" << "type:0.7" << SubParam << 4 << 7
                                     << "spinBox_delay=0.7毫秒" << -1;
        pageRow(Sub, "delay slider") << "sldr_delay" << "slider:50" << SubParam << 4 << 50 << "" << -1;
        pageRow(Sub, "phase 180") << "btn_phase_180" << "click" << SubParam << 1 << 1 << "" << -1;
        pageRow(Sub, "compressor on") << "btn_comp_on" << "click" << CompOn << SubChannel << 1 << "" << -1;
        pageRow(Sub, "threshold slider") << "slider_comp_threshold" << "slider:25" << CompThreshold << SubChannel
                                         << 25 << "" << -1;
        // The threshold has 0.0 dBu at step 40, so 16 dBu is 32 half steps above it: 72.
        pageRow(Sub, "threshold 16 dBu") << "spinbox_comp_threshold" << "type:16" << CompThreshold << SubChannel
                                         << 72 << "spinbox_comp_threshold=16.0dBu" << -1;
        pageRow(Sub, "ratio item") << "spinbox_comp_ratio" << "combo:3" << CompRatio << SubChannel << 3 << "" << -1;
        pageRow(Sub, "ratio slider") << "slider_comp_ratio" << "slider:6" << CompRatio << SubChannel << 6 << ""
                                     << -1;
        // The set volumes use the sub output's scale, 41 + 2 * 4.5 = 50, but travel as a setup
        // byte and not as a sub parameter. That is why this row also expects a setup refresh, with
        // 48 as its second argument.
        pageRow(Sub, "sing volume") << "spinbox_sub_sing" << "type:4.5" << SetupByte << 13 << 50 << "" << 48;
        pageRow(Sub, "dance volume") << "spinbox_sub_dance" << "type:-20" << SetupByte << 14 << 1 << "" << 49;
        pageRow(Sub, "automatic mode") << "comboBox_sub_mode" << "combo:0" << SetupByte << 15 << 0 << "" << 50;
        // The click sends byte 13 again with the volume the sing box starts at, 0.0 dB or step 41,
        // and raises no refresh.
        pageRow(Sub, "sing selection") << "pushButton_sing" << "click" << SetupByte << 13 << 41 << "" << -1;
        pageRow(Centre, "output slider") << "sldr_output" << "slider:61" << CenterParam << 0 << 61
                                         << "spinBox_output=0.0dB" << -1;
        // Same text as on the sub page, other step: with 0.0 dB at 61, -3.5 dB is 61 - 7 = 54.
        pageRow(Centre, "output -3.2 shows the step sent") << "spinBox_output" << "type:-3.2" << CenterParam << 0
                                                           << 54 << "spinBox_output=-3.5dB" << -1;
        pageRow(Centre, "direct slider") << "sldr_direct" << "slider:0" << CenterParam << 1 << 0 << "" << -1;
        pageRow(Centre, "effect -30.5") << "spinBox_effect" << "type:-30.5" << CenterParam << 2 << 0
                                        << "spinBox_effect=静音" << -1;
        pageRow(Centre, "music slider") << "sldr_music" << "slider:12" << CenterParam << 3 << 12 << "" << -1;
        pageRow(Centre, "delay 0.7 ms") << "spinBox_music_delay" << "type:0.7" << CenterParam << 4 << 7
                                        << "spinBox_music_delay=0.7毫秒" << -1;
        pageRow(Centre, "delay slider") << "sldr_music_delay" << "slider:100" << CenterParam << 4 << 100 << ""
                                        << -1;
    }

    // Follows one edit to its end: the text on the page, the frames, the value the unit keeps and
    // the refreshes raised on the way.
    void editGoesOutOnTheTick()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(int, which);
        QVERIFY(m_fx.open(kind));
        m_fx.info().readyForEdits(m_fx.page());
        // Getting ready must send nothing. The tick also lets the page enable its buttons, and
        // recording starts after it, so only the edit's own refreshes are kept.
        QVERIFY(m_fx.online().tickUntilQuiet(1).empty());
        m_fx.record();
        QVERIFY(edit(m_fx.page(), control, action));
        // Compared before the tick: a box has to settle on the step it will send as soon as the
        // edit ends.
        if (!shown.isEmpty())
            QCOMPARE(m_fx.states({shown}), QStringList{shown});
        const auto frames = m_fx.online().tickUntilQuiet(3);
        // Typing raises the counter on every key: at most two sends, all of the latest value.
        const QList<int> sent = OnlineUnit::sentValues(frames, command, id);
        QVERIFY2(!sent.isEmpty() && sent.size() <= 2, qPrintable(QString::number(sent.size())));
        QCOMPARE(sent, QList<int>(sent.size(), value));
        // Equal counts mean that no other frame went out beside the edit's own.
        QCOMPARE(frames.size(), std::size_t(sent.size()));
        QCOMPARE(m_fx.unitHolds(command, id), value);
        // With which at -1 the check after the loop allows no setup refresh at all. Otherwise at
        // least one has to come, and each has to carry the row's value and which.
        int raised = 0;
        for (const auto &r : m_fx.recorded())
            if (r[0] == RefreshCode::SetupValueChanged) {
                QCOMPARE(r[2], which);
                QCOMPARE(r[1], value);
                ++raised;
            }
        QCOMPARE(raised > 0, which >= 0);
    }

    // Both sliders start at 41, so 42 is one change and 42, 43, 44 are three. The three are
    // expected to cost two sends, not three.
    void burstIsSentTwiceAStepOnce_data()
    {
        addPageColumn();
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("sends");
        pageRow(Sub, "one step") << "sldr_outputgain" << 0 << QList<int>{42} << 1;
        pageRow(Sub, "burst") << "sldr_outputgain" << 0 << QList<int>{42, 43, 44} << 2;
        pageRow(Centre, "one step") << "sldr_music" << 3 << QList<int>{42} << 1;
        pageRow(Centre, "burst") << "sldr_music" << 3 << QList<int>{42, 43, 44} << 2;
    }

    void burstIsSentTwiceAStepOnce()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(QString, slider);
        QFETCH(int, id);
        QFETCH(QList<int>, steps);
        QFETCH(int, sends);
        QVERIFY(m_fx.open(kind));
        const int command = m_fx.info().command;
        QVERIFY(focus(m_fx.slider(slider)));
        for (int v : steps)
            pagetest::drag(m_fx.slider(slider), v);
        // The first tick sends where the slider ended; the steps in between never reach the unit.
        QCOMPARE(OnlineUnit::sentValues(m_fx.online().tickUntilQuiet(1), command, id), QList<int>{steps.last()});
        // One step leaves sends - 1 = 0, an empty list, so the two further ticks have to be
        // silent. A burst repeats its last value once in them.
        QCOMPARE(OnlineUnit::sentValues(m_fx.online().tickUntilQuiet(2), command, id),
                 QList<int>(sends - 1, steps.last()));
    }

    // The ticks column gives both the order of the ids and how they spread over ticks. An empty
    // inner list is a tick that must send no level or delay.
    void editIsMirroredIntoTheSetInForce_data()
    {
        addPageColumn();
        QTest::addColumn<int>("danceByte");
        QTest::addColumn<QStringList>("edits");       // "control action", made before one tick
        QTest::addColumn<QList<QList<int>>>("ticks"); // the ids each tick then sends
        QTest::addColumn<int>("live");                // the first image byte of the set written
        QTest::addColumn<QList<int>>("levels");       // its four bytes afterwards
        // Phase, direct and output: all on one tick in the sing set, one a tick in the dance set.
        const QStringList subEdits{"btn_phase_180 click", "sldr_directgain slider:20", "sldr_outputgain slider:30"};
        const QList<QList<int>> subAtOnce{{1, 2, 0}, {}, {}};
        // The set's bytes lie in the order of the ids: output, phase, direct, music. The edits
        // give 30, 1 and 20, and music keeps the 0 of the empty image.
        const QList<int> subLevels{30, 1, 20, 0};
        pageRow(Sub, "sing") << 0 << subEdits << subAtOnce << 289 << subLevels;
        pageRow(Sub, "dance") << 1 << subEdits << QList<QList<int>>{{1}, {2}, {0}} << 411 << subLevels;
        // Byte 14 also carries the dance volume, so it can hold more than 0 and 1. The page has to
        // test it for non-zero, not for 1.
        pageRow(Sub, "a dance volume in byte 14 mirrors into dance")
            << 2 << subEdits << QList<QList<int>>{{1}, {2}, {0}} << 411 << subLevels;
        // Music, output, then the delay: one level a tick in the dance set,
        // and the delay only on a tick without a level; it is not mirrored.
        const QStringList centreEdits{"sldr_output slider:30", "sldr_music slider:20", "sldr_music_delay slider:5"};
        const QList<QList<int>> centreAtOnce{{3, 0, 4}, {}, {}};
        // Output, direct, effect, music: only the first and the last were edited. The delay of 5
        // is sent but must not turn up in the image.
        const QList<int> centreLevels{30, 0, 0, 20};
        pageRow(Centre, "sing") << 0 << centreEdits << centreAtOnce << 331 << centreLevels;
        pageRow(Centre, "dance") << 1 << centreEdits << QList<QList<int>>{{3}, {0}, {4}} << 447 << centreLevels;
        pageRow(Centre, "any non-zero byte 14 is dance")
            << 2 << centreEdits << QList<QList<int>>{{3}, {0}, {4}} << 447 << centreLevels;
    }

    void editIsMirroredIntoTheSetInForce()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(int, danceByte);
        QFETCH(QStringList, edits);
        QFETCH(QList<QList<int>>, ticks);
        QFETCH(int, live);
        QFETCH(QList<int>, levels);
        QVERIFY(m_fx.open(kind));
        m_fx.setSetup(14, danceByte);
        m_fx.changedance();
        // Copied after the switch and before the edits, so a difference found later comes from the
        // edits.
        ProgramImage expected = m_fx.device()->liveImage();
        for (const QString &e : edits)
            QVERIFY(edit(m_fx.page(), e.section(QLatin1Char(' '), 0, 0), e.section(QLatin1Char(' '), 1)));
        // The ids are gathered one tick at a time; a single longer wait would hide the spacing
        // that the dance rows are about.
        for (const QList<int> &ids : ticks) {
            QList<int> sentIds;
            for (const auto &f : m_fx.online().tickUntilQuiet(1))
                if (f.command == m_fx.info().command)
                    sentIds << f.data[0];
            // The first data byte of a level frame is its id.
            QCOMPARE(sentIds, ids);
        }
        QCOMPARE(bytesAt(live, 4), levels);
        // Nothing else: not the other set, not the delay.
        for (int i = 0; i < 4; ++i)
            expected.data()[live + i] = std::uint8_t(levels[i]);
        // The whole image is compared, so a stray write outside the four bytes fails too.
        QVERIFY(m_fx.device()->liveImage() == expected);
    }

    // The sing and dance rows load the same image and differ only in byte 14, so a page that reads
    // the wrong set shows the other row's numbers.
    void loadedProgramIsShownAndNotSent_data()
    {
        addPageColumn();
        QTest::addColumn<int>("danceByte");
        QTest::addColumn<QStringList>("shown");
        // These come from bytes that both sets share. Threshold 25 is 15 half steps below 40, so
        // -7.5 dBu; ratio 3 is the item 16:1. The curve is listed as well, since it has to follow
        // the same two values as the boxes.
        const QStringList subSetFree{"spinBox_delay=0.7毫秒", "btn_comp_on=checked", "spinbox_comp_threshold=-7.5dBu",
                                     "spinbox_comp_ratio=16:1", "Compwidget=-7.5dB 3"};
        const QStringList subSing = QStringList{"sldr_outputgain=50", "spinBox_outputgain=4.5dB", "sldr_directgain=30",
                                                "spinBox_music_gain=-20.5dB", "btn_phase_180=unchecked"}
                                    + subSetFree;
        const QStringList subDance = QStringList{"sldr_outputgain=10", "spinBox_outputgain=-15.5dB",
                                                 "sldr_directgain=11", "spinBox_music_gain=-24.5dB",
                                                 "btn_phase_180=checked"}
                                     + subSetFree;
        pageRow(Sub, "sing") << 0 << subSing;
        pageRow(Sub, "dance") << 1 << subDance;
        pageRow(Sub, "any non-zero byte 14 loads dance") << 2 << subDance;
        // The centre image holds 50 for the sing output just as the sub's does, but here it reads
        // (50 - 61) / 2 = -5.5 dB, where the sub shows 4.5 dB.
        const QStringList centreSing{"sldr_output=50",        "spinBox_output=-5.5dB",  "sldr_direct=40",
                                     "spinBox_direct=-10.5dB", "sldr_effect=30",         "spinBox_effect=-15.5dB",
                                     "sldr_music=20",          "spinBox_music=-20.5dB",  "spinBox_music_delay=7.7毫秒"};
        const QStringList centreDance{"sldr_output=10",         "spinBox_output=-25.5dB", "sldr_direct=11",
                                      "spinBox_direct=-25.0dB", "sldr_effect=12",         "spinBox_effect=-24.5dB",
                                      "sldr_music=13",          "spinBox_music=-24.0dB",  "spinBox_music_delay=7.7毫秒"};
        pageRow(Centre, "sing") << 0 << centreSing;
        pageRow(Centre, "dance") << 1 << centreDance;
        pageRow(Centre, "any non-zero byte 14 loads dance") << 2 << centreDance;
    }

    void loadedProgramIsShownAndNotSent()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(int, danceByte);
        QFETCH(QStringList, shown);
        QVERIFY(m_fx.open(kind));
        m_fx.setSetup(14, danceByte);
        m_fx.device()->liveImage() = loadedLevelImage();
        m_fx.broadcast(RefreshCode::ProgramImageLoaded);
        // Read before a tick runs: the refresh itself has to fill the page.
        QCOMPARE(m_fx.states(shown), shown);
        // A loaded value must not be taken for an edit, or the page would send the program
        // straight back.
        QVERIFY(m_fx.online().tickUntilQuiet(2).empty());
    }

    void changedanceReloadsTheLevelsOnly_data()
    {
        addPageColumn();
        QTest::addColumn<QStringList>("dance"); // after the switch to dance
        QTest::addColumn<QStringList>("sing");  // after the switch back
        pageRow(Sub, "levels") << QStringList{"sldr_outputgain=10", "sldr_musicgain=12", "btn_phase_180=checked",
                                              "sldr_delay=7", "btn_comp_on=checked", "slider_comp_threshold=25",
                                              "slider_comp_ratio=3"}
                               << QStringList{"sldr_outputgain=50", "btn_phase_180=unchecked", "sldr_delay=7"};
        pageRow(Centre, "levels") << QStringList{"sldr_output=10", "sldr_music=13", "sldr_music_delay=77"}
                                  << QStringList{"sldr_effect=30", "sldr_music_delay=77"};
    }

    void changedanceReloadsTheLevelsOnly()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(QStringList, dance);
        QFETCH(QStringList, sing);
        QVERIFY(m_fx.open(kind));
        m_fx.device()->liveImage() = loadedLevelImage();
        m_fx.broadcast(RefreshCode::ProgramImageLoaded);
        // Changed behind the page's back, with no load refresh after it. If changedance read these
        // bytes again, the sub delay would show 40 instead of 7; without this step a reload could
        // not be told from leaving them alone.
        changeSetFreeBytes(m_fx.device()->liveImage());
        m_fx.setSetup(14, 1);
        m_fx.changedance();
        QCOMPARE(m_fx.states(dance), dance);
        m_fx.setSetup(14, 0);
        m_fx.changedance();
        QCOMPARE(m_fx.states(sing), sing);
        QVERIFY(m_fx.online().tickUntilQuiet(2).empty());
    }

    // In the first row 33 is set on the sing output and belongs in byte 289. After the switch the
    // slider shows 10, the dance output of the loaded image, while 33 still has to reach the unit.
    // The second row goes the other way, through byte 411, and ends at 50.
    void pendingEditStaysWithItsSet_data()
    {
        addPageColumn();
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("editedByte");
        QTest::addColumn<int>("shownAfter");
        pageRow(Sub, "sing to dance") << "sldr_outputgain" << 0 << 0 << 1 << 289 << 10;
        pageRow(Sub, "dance to sing") << "sldr_outputgain" << 0 << 1 << 0 << 411 << 50;
        pageRow(Centre, "sing to dance") << "sldr_direct" << 1 << 0 << 1 << 332 << 11;
        pageRow(Centre, "dance to sing") << "sldr_direct" << 1 << 1 << 0 << 448 << 40;
    }

    void pendingEditStaysWithItsSet()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(QString, slider);
        QFETCH(int, id);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, editedByte);
        QFETCH(int, shownAfter);
        QVERIFY(m_fx.open(kind));
        m_fx.device()->liveImage() = loadedLevelImage();
        m_fx.setSetup(14, from);
        // No load refresh is sent here: changedance alone brings in the levels of the starting
        // set.
        m_fx.changedance();
        ProgramImage expected = m_fx.device()->liveImage();
        // 33 is not among the loaded levels, so wherever it turns up it came from this edit.
        QVERIFY(edit(m_fx.page(), slider, QStringLiteral("slider:33")));
        // The mode switches before the tick.
        m_fx.setSetup(14, to);
        m_fx.changedance();
        // The edit has to go out exactly once around the switch, neither lost nor repeated; the
        // two ticks at the end have to be silent.
        QCOMPARE(OnlineUnit::sentValues(m_fx.online().drain(), m_fx.info().command, id), QList<int>{33});
        QCOMPARE(int(m_fx.device()->liveImage().data()[editedByte]), 33);
        expected.data()[editedByte] = 33;
        // Only the set that was in force during the edit may change. A 33 written into the new set
        // would fail here.
        QVERIFY(m_fx.device()->liveImage() == expected);
        QCOMPARE(m_fx.slider(slider)->value(), shownAfter);
        QVERIFY(m_fx.online().tickUntilQuiet(2).empty());
    }

    // The second refresh argument says what the value is for: 2 and 3 set the sub and the centre
    // maximum, 32 to 34 bring sing volume, dance volume and mode from a file. Rows with another
    // page's number check that nothing moves.
    void setupValueRefreshLimitsOrLoads_data()
    {
        addPageColumn();
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("tops");  // "control=maximum"
        QTest::addColumn<QStringList>("shown"); // "control=state"
        const auto subTops = [](const char *slider, const char *boxes) {
            return QStringList{QStringLiteral("sldr_outputgain=") + slider,
                               QStringLiteral("spinBox_outputgain=") + boxes,
                               QStringLiteral("spinbox_sub_sing=") + boxes, QStringLiteral("spinbox_sub_dance=") + boxes};
        };
        const auto subShown = [](const char *slider, const char *sing, const char *dance, const char *mode) {
            return QStringList{QStringLiteral("sldr_outputgain=") + slider, QStringLiteral("spinbox_sub_sing=") + sing,
                               QStringLiteral("spinbox_sub_dance=") + dance,
                               QStringLiteral("comboBox_sub_mode=") + QString::fromUtf8(mode)};
        };
        const QStringList subFree = subTops("61", "10");
        // Limit 40 is (40 - 41) / 2 = -0.5 dB on the sub's scale. The two set volumes share the
        // limit, so they drop from 0.0 to -0.5 dB with it.
        pageRow(Sub, "sub maximum") << 40 << 2 << subTops("40", "-0.5")
                                    << subShown("40", "-0.5dB", "-0.5dB", "自动");
        pageRow(Sub, "centre maximum is not ours") << 40 << 3 << subFree << subShown("61", "0.0dB", "0.0dB", "自动");
        pageRow(Sub, "file sing volume") << 45 << 32 << subFree << subShown("61", "2.0dB", "0.0dB", "自动");
        pageRow(Sub, "file dance volume") << 0 << 33 << subFree << subShown("61", "0.0dB", "静音", "自动");
        // A mode byte of 7 is expected to read as manual, the same as 1.
        pageRow(Sub, "file mode above one") << 7 << 34 << subFree << subShown("61", "0.0dB", "0.0dB", "手动");
        // 50 is what the page's own mode edit raises. Taking it as input would turn the combo to
        // manual for this 7; it has to stay on automatic.
        pageRow(Sub, "own sub refresh ignored") << 7 << 50 << subFree << subShown("61", "0.0dB", "0.0dB", "自动");
        const QStringList centreFree{"sldr_output=61", "spinBox_output=0", "sldr_direct=61"};
        // The same limit 40 gives (40 - 61) / 2 = -10.5 dB here, and it holds for the output only:
        // direct keeps 61.
        pageRow(Centre, "centre maximum") << 40 << 3
                                          << QStringList{"sldr_output=40", "spinBox_output=-10.5", "sldr_direct=61"}
                                          << QStringList{"sldr_output=40"};
        pageRow(Centre, "sub maximum is not ours") << 40 << 2 << centreFree << QStringList{"sldr_output=61"};
        pageRow(Centre, "music maximum is not ours") << 40 << 1 << centreFree << QStringList{"sldr_output=61"};
    }

    void setupValueRefreshLimitsOrLoads()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(int, value);
        QFETCH(int, which);
        QFETCH(QStringList, tops);
        QFETCH(QStringList, shown);
        QVERIFY(m_fx.open(kind));
        const LevelPage &info = m_fx.info();
        // A focused slider clamped by a new maximum is not an edit: the
        // shown value follows the limit, the pending one waits for an edit.
        QVERIFY(edit(m_fx.page(), info.outputSlider, QStringLiteral("slider:61")));
        // Sends the 61 now, so that the silence checked at the end speaks for the refresh alone.
        m_fx.online().tickUntilQuiet(2);
        QVERIFY(focus(m_fx.slider(info.outputSlider)));
        m_fx.broadcast(RefreshCode::SetupValueChanged, value, which);
        QCOMPARE(m_fx.maxima(tops), tops);
        QCOMPARE(m_fx.states(shown), shown);
        // The slider may already stand at 40, yet the pending value is still the 61 the user
        // chose.
        QCOMPARE(m_fx.value(info.output), 61);
        QVERIFY(m_fx.online().tickUntilQuiet(2).empty());
    }

    // A page out of sight still sends what was edited on it, and shows the
    // unit's state the moment it is shown again, before the next tick.
    void hiddenPageSendsAndCatchesUpWhenShown_data()
    {
        addPageColumn();
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("flagsB");
        pageRow(Sub, "output") << "sldr_outputgain" << SubParam << 50 << 0x20;
        pageRow(Centre, "output") << "sldr_output" << CenterParam << 61 << 0x80;
    }

    void hiddenPageSendsAndCatchesUpWhenShown()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(QString, slider);
        QFETCH(int, command);
        QFETCH(int, value);
        QFETCH(int, flagsB);
        QVERIFY(m_fx.open(kind));
        m_fx.info().readyForEdits(m_fx.page());
        QVERIFY(m_fx.online().tickUntilQuiet(1).empty());
        QVERIFY(edit(m_fx.page(), slider, QStringLiteral("slider:%1").arg(value)));
        m_fx.page()->hide();
        // value(0, -1) gives -1 when nothing was sent, so an empty list fails the comparison
        // instead of being read out of range.
        QCOMPARE(OnlineUnit::sentValues(m_fx.online().tickUntilQuiet(3), command, 0).value(0, -1), value);

        QWidget *cover = child<QWidget>(m_fx.page(), QLatin1String("THR_param_2"));
        // Makes sure the cover starts hidden; otherwise the last check would pass without the lock
        // having done anything.
        QVERIFY(cover->isHidden());
        m_fx.online().setLocks(0, flagsB);
        // The lock arrives while the page is out of sight. No tick runs between show and the last
        // check, so showing the page has to bring the cover up by itself.
        m_fx.online().tickUntilQuiet(1);
        m_fx.page()->show();
        QVERIFY(!cover->isHidden());
    }

    // 0x20 locks the sub page, 0x80 the centre parameters and 0x40 the centre volume. The rows
    // with 0xDF and 0x3F set all the other bits of the byte, to show that none of them covers this
    // page. Automatic mode covers levels but leaves the delay open.
    void coversFollowLocksAndMode_data()
    {
        addPageColumn();
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("covers"); // those shown
        const QStringList none;
        pageRow(Sub, "free") << 0x00 << 1 << none;
        pageRow(Sub, "sub parameters locked") << 0x20 << 1 << QStringList{"THR_vol", "THR_param", "THR_param_2"};
        pageRow(Sub, "automatic mode") << 0x00 << 0 << QStringList{"THR_vol", "THR_param"};
        pageRow(Sub, "other groups do not cover") << 0xDF << 1 << none;
        pageRow(Centre, "free") << 0x00 << 1 << none;
        pageRow(Centre, "centre parameters") << 0x80 << 1 << QStringList{"THR_param", "THR_param_2"};
        pageRow(Centre, "centre volume") << 0x40 << 1 << QStringList{"THR_vol"};
        pageRow(Centre, "automatic mode") << 0x00 << 0 << QStringList{"THR_vol", "THR_param"};
        pageRow(Centre, "other groups do not cover") << 0x3F << 1 << none;
    }

    void coversFollowLocksAndMode()
    {
        QFETCH(LevelPageKind, kind);
        QFETCH(int, flagsB);
        QFETCH(int, mode);
        QFETCH(QStringList, covers);
        QVERIFY(m_fx.open(kind));
        // isHidden looks at the cover's own state and not at whether it can be seen on the screen.
        const auto coverShown = [&](const char *cover) {
            return !child<QWidget>(m_fx.page(), QLatin1String(cover))->isHidden();
        };
        m_fx.online().setLocks(0, flagsB);
        m_fx.setSetup(15, mode);
        // The volume and parameter covers have to follow this refresh at once, so they are checked
        // before a tick runs.
        m_fx.broadcast(RefreshCode::Connected);
        QCOMPARE(coverShown("THR_vol"), covers.contains(QLatin1String("THR_vol")));
        QCOMPARE(coverShown("THR_param"), covers.contains(QLatin1String("THR_param")));
        // The delay's cover waits for the tick.
        m_fx.online().tickUntilQuiet(1);
        QCOMPARE(coverShown("THR_param_2"), covers.contains(QLatin1String("THR_param_2")));
        // Keys and clicks on every control: only the uncovered ones change their value.
        const auto &pokes = m_fx.info().pokes;
        // Filled in the order of pokes, so before[i] belongs to pokes[i] in the comparison below.
        QList<int> before;
        for (const LevelPage::Poke &p : pokes)
            before << m_fx.value(p.value);
        bool allShut = true;
        for (const LevelPage::Poke &p : pokes) {
            const bool shut = covers.contains(QLatin1String(p.cover));
            allShut = allShut && shut;
            QWidget *w = child<QWidget>(m_fx.page(), QLatin1String(p.control));
            QVERIFY2(w->isEnabled() == !shut, p.control);
            // An entry without a value of its own is checked for being enabled and then left
            // alone.
            if (p.value < 0)
                continue;
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                b->click();
            } else {
                // Up raises a slider and a box alike, so two controls of one value push the same
                // way and cannot cancel each other out.
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Up);
            }
        }
        // Compared after all the pokes. Controls that share a value also share a cover in the
        // tables; if they did not, the open one would change the value expected to stand still for
        // the shut one.
        for (int i = 0; i < int(pokes.size()); ++i)
            if (pokes[i].value >= 0)
                QVERIFY2((m_fx.value(pokes[i].value) != before[i]) == !covers.contains(QLatin1String(pokes[i].cover)),
                         pokes[i].control);
        // With each control shut nothing may go out, and with at least one open something must.
        QCOMPARE(m_fx.online().tickUntilQuiet(2).empty(), allShut);
    }

private:
    // Reads the live image at the time of the call and widens the bytes to int, so that a failed
    // comparison prints numbers. offset + count has to stay within the image.
    QList<int> bytesAt(int offset, int count)
    {
        QList<int> out;
        for (int i = 0; i < count; ++i)
            out << m_fx.device()->liveImage().data()[offset + i];
        return out;
    }

    LevelPageFixture m_fx;
};

QTEST_MAIN(TestSubCentre)
#include "tst_subcentre.moc"
