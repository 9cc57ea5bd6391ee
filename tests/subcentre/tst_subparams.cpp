/*
 * Runs the sub page against a test unit and checks both ends of each action: the frames the unit
 * receives and the values the widgets show. One fixture serves the whole class, while the page is
 * opened before and closed after each test function and each data row. A test first puts the page
 * in a known state by a broadcast or an edit, then runs ticks, because edits go out on ticks, and
 * compares the result. Controls are found by object name, so renaming a widget breaks these tests
 * at run time, not at compile time.
 */
#include "LevelPageFixture.h"

#include "CProtocol.h"
#include "CompressorCur.h"
#include "FormMainVol.h"
#include "FormSubParams.h"
#include "IDEVICE.h"
#include "RefreshCode.h"
#include "TickDemand.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using pagetest::child;
using pagetest::edit;
using ProgramImageLayout::Field;
using namespace LevelCommand;

// What only the sub page does: its setup block entries, the sing and dance
// buttons, and the compressor curve. What it shares with the centre page is
// in tst_subcentre.
class TestSubParams : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs none of the test functions if this check fails, so they can rely on a started
    // fixture.
    void initTestCase() { QVERIFY(m_fx.start()); }
    void cleanupTestCase() { m_fx.stop(); }
    void init() { QVERIFY(m_fx.open(LevelPageKind::Sub)); }
    void cleanup() { m_fx.close(); }

    void modeStripSwitchSendsThePendingEditFirst()
    {
        // The mode strip as the device panel wires it.
        const auto strip = m_fx.online().host().make<FormMainVol>();
        connect(strip.get(), &FormMainVol::changedance, page(), &FormSubParams::changedance);
        m_fx.device()->liveImage() = loadedLevelImage();
        // The ticks after this load drain whatever it causes to be sent, so the first frame
        // captured later can only come from the edit.
        m_fx.broadcast(RefreshCode::ProgramImageLoaded);
        m_fx.online().tickUntilQuiet(2);
        QVERIFY(edit(page(), "sldr_musicgain", "slider:44"));
        child<QAbstractButton>(strip.get(), "pushButtondance")->click();
        // The slider already shows the dance set's 12 before any tick has run, so the pending 44
        // can no longer be read back from it and must have been kept or queued by the switch.
        QCOMPARE(m_fx.slider("sldr_musicgain")->value(), 12);
        const auto frames = m_fx.online().tickUntilQuiet(2);
        // The edit reaches the unit while it still plays the sing set.
        QVERIFY(frames.size() >= 2);
        QCOMPARE(int(frames[0].command), SubParam);
        QCOMPARE(frames[0].data, (std::vector<std::uint8_t>{3, 44}));
        QCOMPARE(int(frames[1].command), SetupByte);
        QCOMPARE(frames[1].data, (std::vector<std::uint8_t>{14, 1}));
        QCOMPARE(int(m_fx.device()->liveImage().value(Field::SubMusicVolumeSing)), 44);
        QCOMPARE(int(m_fx.device()->liveImage().value(Field::SubMusicVolumeDance)), 12);
    }

    // The compressor's level labels stand inside its group, clear of the
    // line of the group's frame along its left edge.
    void compressorLabelsKeepClearOfTheFrame()
    {
        constexpr int FrameLine = 1;
        auto *group = child<QGroupBox>(page(), "groupBox_comp");
        const QList<QLabel *> labels =
            group->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^compressor_axis_")));
        QVERIFY(!labels.isEmpty());
        for (const QLabel *label : labels) {
            const QRect ink = label->fontMetrics().boundingRect(label->text()).translated(label->pos());
            QVERIFY2(ink.left() > FrameLine, qPrintable(label->text() + QLatin1String(" at ")
                                                        + QString::number(ink.left())));
        }
    }

    // Entries 5 and 13 hold 50 and 70, and the sing volume comes out as the smaller, 50. The shown
    // level rises 0.5 dB per step: 50 gives 4.5 dB, and 30, twenty steps lower, gives -5.5 dB.
    void setupBlockReadKeepsVolumesWithinTheSubMaximum()
    {
        m_fx.setSetup(5, 50);
        m_fx.setSetup(13, 70);
        m_fx.setSetup(14, 30);
        m_fx.setSetup(15, 3);
        m_fx.broadcast(RefreshCode::SetupBlockRead);
        const QStringList shown{"spinbox_sub_sing=4.5dB", "spinbox_sub_dance=-5.5dB", "comboBox_sub_mode=手动"};
        QCOMPARE(m_fx.states(shown), shown);
        QCOMPARE(page()->value(FormSubParams::SingVolume), 50);
        QCOMPARE(page()->value(FormSubParams::SubMode), 0);
        // Taking over a block read from the unit must not echo it back as edits.
        QVERIFY(m_fx.online().tickUntilQuiet(2).empty());
        // The selection sends the volume of the chosen set.
        QVERIFY(edit(page(), "pushButton_dance", "click"));
        QCOMPARE(OnlineUnit::sentValues(m_fx.online().tickUntilQuiet(1), SetupByte, 14), QList<int>{30});
    }

    void singDanceButtonsFollowTheMode()
    {
        auto *sing = child<QPushButton>(page(), "pushButton_sing");
        auto *dance = child<QPushButton>(page(), "pushButton_dance");
        QVERIFY(edit(page(), "comboBox_sub_mode", "combo:0"));
        m_fx.online().tickUntilQuiet(1);
        // In automatic mode neither button can be chosen and both are drawn raised; manual mode
        // enables the choice again and draws just the selected one, here dance, pressed.
        QVERIFY(!sing->isEnabled());
        QVERIFY(!dance->isEnabled());
        QVERIFY(sing->styleSheet().contains(QLatin1String("sub_pop.png")));
        QVERIFY(dance->styleSheet().contains(QLatin1String("sub_pop.png")));
        QVERIFY(edit(page(), "comboBox_sub_mode", "combo:1"));
        m_fx.online().tickUntilQuiet(1);
        QVERIFY(sing->isEnabled());
        QVERIFY(dance->styleSheet().contains(QLatin1String("sub_down.png")));
        QVERIFY(sing->styleSheet().contains(QLatin1String("sub_pop.png")));
    }

    // A threshold travels as half-decibel steps counted from -20 dB: 16 dB is (16 + 20) / 0.5 =
    // 72, and -7.3 dB falls at 25.4 and is sent as 25. A ratio travels as its list index,
    // unchanged.
    void curveDragIsSentOnTheTickThatSeesIt_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("value");
        QTest::newRow("threshold -7.3 dB") << 0 << -7.3f << 0 << CompThreshold << 25;
        QTest::newRow("threshold at the top") << 0 << 16.0f << 0 << CompThreshold << 72;
        QTest::newRow("ratio 32:1") << 1 << 0.0f << 4 << CompRatio << 4;
    }

    void curveDragIsSentOnTheTickThatSeesIt()
    {
        QFETCH(int, handle);
        QFETCH(float, threshold);
        QFETCH(int, ratio);
        QFETCH(int, command);
        QFETCH(int, value);
        auto *curve = child<CompressorCur>(page(), "Compwidget");
        curve->threshold = threshold;
        curve->ratioIndex = std::uint8_t(ratio);
        // The moved handle selects which of the two values is sent: 0 for the threshold, 1 for the
        // ratio.
        curve->lastMovedHandle = std::int8_t(handle);
        m_fx.device()->tickDemand().raise(); // as the drag's mouse input does
        QCOMPARE(OnlineUnit::sentValues(m_fx.online().tickUntilQuiet(1), command, SubChannel), QList<int>{value});
        // The tick clears the handle once it has taken the drag, otherwise the following ticks
        // would see the same drag again.
        QCOMPARE(int(curve->lastMovedHandle), -1);
        if (command == CompThreshold) {
            QCOMPARE(m_fx.slider("slider_comp_threshold")->value(), value);
            // The box shows the step that was sent, not the dragged position: 25 * 0.5 - 20 = -7.5
            // for a drag to -7.3.
            QCOMPARE(m_fx.box("spinbox_comp_threshold")->value(), value * 0.5 - 20);
        } else {
            QCOMPARE(child<QComboBox>(page(), "spinbox_comp_ratio")->currentIndex(), value);
            QCOMPARE(m_fx.slider("slider_comp_ratio")->value(), value);
        }
    }

    // A click or a choice made while the protocol's queue is full is not
    // lost: it goes out once the queue has room, and the page shows it.
    void oneShotRefusedByAFullQueueReachesTheUnitLater_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("phase 180") << "btn_phase_180" << "click" << SubParam << 1 << 1 << "btn_phase_180=checked";
        QTest::newRow("compressor on") << "btn_comp_on" << "click" << CompOn << SubChannel << 1
                                       << "btn_comp_on=checked";
        // The expected state names the slider, not the edited list, so this row also proves that
        // the two ratio controls follow each other.
        QTest::newRow("ratio item") << "spinbox_comp_ratio" << "combo:5" << CompRatio << SubChannel << 5
                                    << "slider_comp_ratio=5";
        QTest::newRow("automatic mode") << "comboBox_sub_mode" << "combo:0" << SetupByte << 15 << 0
                                        << "comboBox_sub_mode=自动";
    }

    void oneShotRefusedByAFullQueueReachesTheUnitLater()
    {
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(QString, shown);
        m_fx.info().readyForEdits(page());
        QVERIFY(m_fx.online().tickUntilQuiet(1).empty());
        auto *protocol = dynamic_cast<CProtocol *>(m_fx.online().link().protocol);
        QVERIFY(protocol);
        // The unit stops reading with one request taken; twelve more fill the queue.
        m_fx.online().unit().setStalled(true);
        m_fx.device()->sendSubParam(20, 0);
        // The first request has to leave the queue before the loop fills it; if it left later, it
        // would free a place and the edit could slip in without being refused.
        QTRY_COMPARE_WITH_TIMEOUT(protocol->queuedCount(), 0, OnlineUnit::WaitMs);
        for (int i = 0; i < CProtocol::MaxQueued; ++i)
            m_fx.device()->sendSubParam(20, i);
        QVERIFY(edit(page(), control, action));
        m_fx.device()->broadcastTimeOut();
        // The count is taken while the unit is stalled but compared only after it resumes, since a
        // failed QCOMPARE returns at once and would leave the shared unit stalled for the next
        // rows.
        const int queued = protocol->queuedCount();
        m_fx.online().unit().setStalled(false);
        QCOMPARE(queued, CProtocol::MaxQueued);
        QCOMPARE(m_fx.states({shown}), QStringList{shown});
        QTRY_COMPARE_WITH_TIMEOUT(protocol->queuedCount(), 0, OnlineUnit::WaitMs);
        const auto frames = m_fx.online().tickUntilQuiet(2);
        // Exactly one value is expected, so a retry that sends the choice twice fails too. The
        // filler requests use parameter 20, which no row uses, and so stay out of this list.
        QCOMPARE(OnlineUnit::sentValues(frames, command, id), QList<int>{value});
        QCOMPARE(m_fx.unitHolds(command, id), value);
        QCOMPARE(m_fx.states({shown}), QStringList{shown});
    }

private:
    // Valid only between init() and cleanup(), as each test gets its own page.
    FormSubParams *page() const { return m_fx.pageAs<FormSubParams>(); }

    LevelPageFixture m_fx;
};

// The class is defined in a source file, so the moc output has to be included after it for its
// slots to be found and linked.
QTEST_MAIN(TestSubParams)
#include "tst_subparams.moc"
