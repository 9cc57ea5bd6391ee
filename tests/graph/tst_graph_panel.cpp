/*
 * Drags the graph's markers against an online unit and follows the change through the device
 * model, the frames sent, the redraw and the output panels. A test writes x and y into a marker
 * and passes it to hoverPointMoved(), which updates the model within the call; ticks then send the
 * frames, and the graph's own timer does the redraw. The unit and its model last for the whole run
 * while the graph is rebuilt for each test, so channel, bands and filters carry over. Frames left
 * by earlier steps must be drained before a test counts its own.
 */
#include "BandCountTable.h"
#include "CWidgetGraph.h"
#include "CWidgetOutChannel.h"
#include "ChannelIndex.h"
#include "CrossoverStepTable.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "WindowContext.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
// The number that marks a high-pass value differs by output and by command: this one goes with
// CenterParam, the microphone's with EffectParam.
constexpr int CentreHighPassId = 5;
constexpr int MicHighPassId = 2;

// The 0x20 frames for one band of one output.
std::vector<unitemu::LoggedFrame> bandFrames(const std::vector<unitemu::LoggedFrame> &frames, int ch, int band)
{
    // Byte 0 is the output and byte 1 the band. The length is tested first, so shorter frames are
    // skipped before a byte is read, and a negative band takes the frames of every band of that
    // output.
    std::vector<unitemu::LoggedFrame> out;
    for (const unitemu::LoggedFrame &f : OnlineUnit::framesOf(frames, ProtocolCommand::PeqBand))
        if (f.data.size() == 8 && f.data[0] == ch && (band < 0 || f.data[1] == band))
            out.push_back(f);
    return out;
}

// Reads two bytes, low byte first: 0x2C, 0x01 gives 44 + 256 = 300. The caller must know that at +
// 1 lies inside the data; frames from bandFrames() have eight bytes.
int word(const unitemu::LoggedFrame &f, int at)
{
    return f.data[std::size_t(at)] | (f.data[std::size_t(at) + 1] << 8);
}

// Finds a child by type and object name. A renamed control or one of another type gives null,
// which the callers below dereference at once.
template <typename T>
T *control(QWidget *panel, const char *name)
{
    return panel->findChild<T *>(QLatin1String(name));
}

// What an output panel shows of band 3 and of the high-pass list, against the model.
QString shownAgainstModel(QWidget *panel, IDEVICE *dev, int ch)
{
    // Control names count bands from one and the model from zero, so the _3 controls stand against
    // band 2 of the model.
    const int freq = control<QSpinBox>(panel, "spbxOutEQFreq_3")->value();
    const double gainDb = control<QDoubleSpinBox>(panel, "spbxOutEQGain_3")->value();
    const int gain = control<QSlider>(panel, "sldrOutEQGain_3")->value();
    const int highPass = control<QComboBox>(panel, "spbxOutHPFFreq_mike")->currentIndex();
    // The slider holds the model's gain number as it is, while the spin box holds it in dB, so the
    // latter is compared through GainSteps::eqDb().
    const int modelGain = dev->peqGain(ch, 2);
    if (freq == dev->peqFreq(ch, 2) && gainDb == GainSteps::eqDb(modelGain) && gain == modelGain
        && highPass == dev->highPassFreq(ch))
        return QStringLiteral("as the model");
    // A text instead of a bool lets a failing QCOMPARE print all the values on both sides.
    return QStringLiteral("band 3 %1 %2 dB %3, high-pass %4; model %5 %6 %7")
        .arg(freq)
        .arg(gainDb)
        .arg(gain)
        .arg(highPass)
        .arg(dev->peqFreq(ch, 2))
        .arg(modelGain)
        .arg(dev->highPassFreq(ch));
}
}

// The graph on the real road: a drag changes the model at once, the tick
// sends it, and the next refresh redraws the curve and the marker texts.
class TestGraphPanel : public QObject
{
    Q_OBJECT
private slots:
    // One unit serves all the tests; if it does not start, Qt Test runs none of them.
    void initTestCase() { QVERIFY(m_online.start()); }
    void cleanupTestCase() { m_online.stop(); }

    // Runs before each test and each data row. The locks are cleared before the graph is built,
    // and the drain comes last so that frames raised by building and showing it are not counted by
    // the test.
    void init()
    {
        m_online.setLocks(0, 0);
        m_graph = m_online.host().make<CWidgetGraph>();
        m_graph->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_graph.get()));
        m_online.drain();
    }

    // Runs after a failed test too. The dance set is switched off here because the model outlives
    // the graph, and a test that left it on would change what the next ones drag.
    void cleanup()
    {
        m_graph.reset();
        device()->setDanceMode(false);
    }

    void startsOnTheMusicChannel()
    {
        // Holds only while this is the first test: Qt Test runs the slots in the order they are
        // declared, and the later ones change the current channel, which init() does not put back.
        QCOMPARE(int(device()->currentChannel()), int(ChannelIndex::Music));
        // Music has seven bands, so markers 0 to 6 show and the remaining ones are hidden.
        for (int b = 0; b < CWidgetGraph::Markers; ++b)
            QCOMPARE(m_graph->bandMarker(b)->visible, b < 7);
        QVERIFY(m_graph->highPassMarker()->visible);
        QVERIFY(!m_graph->lowPassMarker()->visible);
        QVERIFY(m_graph->channelCurve(ChannelIndex::Music).isVisible());
        QVERIFY(!m_graph->channelCurve(ChannelIndex::Microphone).isVisible());
    }

    void mainChannelShowsNoFilterMarkers()
    {
        device()->setCurrentChannel(ChannelIndex::Main);
        QVERIFY(!m_graph->highPassMarker()->visible);
        QVERIFY(!m_graph->lowPassMarker()->visible);
        // Main has five bands: 4 is the last marker shown.
        QVERIFY(m_graph->bandMarker(4)->visible);
        QVERIFY(!m_graph->bandMarker(5)->visible);
    }

    void centreHighPassDraggedFarLeftIsOff()
    {
        device()->setCurrentChannel(ChannelIndex::Centre);
        // Starting from 10 makes the later 0 a real change. The drain then removes the frames of
        // this setup, so that only the drag is left to be seen.
        device()->setHighPassFreq(ChannelIndex::Centre, 10);
        m_online.drain();
        CHoverPoint *h = m_graph->highPassMarker();
        h->x = 0;
        m_graph->hoverPointMoved(h);
        QCOMPARE(device()->highPassFreq(ChannelIndex::Centre), 0);
        // Model only until the tick.
        QVERIFY(OnlineUnit::framesOf(m_online.drain(), ProtocolCommand::CenterParam).empty());
        // The redraw follows within a frame.
        QTRY_COMPARE(h->infoText, QStringLiteral("关\n\n"));
        // The flag picks the high-pass (true) or the low-pass (false) of the output. A high-pass
        // that is off has type 0, whereas a low-pass that is off has type 11, as the next test
        // shows.
        QCOMPARE(m_graph->crossover(ChannelIndex::Centre, true).highPassType(), 0);
        // The list must match as a whole: one 0 for this id, not two and not an older position
        // before it.
        const auto sent = m_online.tickUntilQuiet(1);
        QCOMPARE(OnlineUnit::sentValues(sent, ProtocolCommand::CenterParam, CentreHighPassId), QList<int>{0});
    }

    void musicLowPassPastTheRightEdgeIsOff()
    {
        device()->setCurrentChannel(ChannelIndex::Music);
        CHoverPoint *l = m_graph->lowPassMarker();
        // Far beyond the plot, so the position must be held at the last entry of the step table.
        // For a low-pass that last entry means off, where for a high-pass it is position 0.
        l->x = 2000;
        m_graph->hoverPointMoved(l);
        const int off = int(CrossoverStepTable::lowPass(ChannelIndex::Music).size()) - 1;
        QCOMPARE(device()->lowPassFreq(ChannelIndex::Music), off);
        QTRY_COMPARE(l->infoText, QStringLiteral("关\n\n"));
        QCOMPARE(m_graph->crossover(ChannelIndex::Music, false).lowPassType(), 11);
    }

    void draggedBandGoesOutOnTheThirdTick()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        CHoverPoint *band = m_graph->bandMarker(2);
        band->x = 460;
        band->y = 90; // +1.8 dB
        m_graph->hoverPointMoved(band);
        QCOMPARE(int(device()->selectedBand()), 2);
        // Gains count tenths of a dB above GainSteps::EqZero, so +1.8 dB lies 18 above it.
        QCOMPARE(device()->peqGain(ChannelIndex::Microphone, 2), 168);
        const int step = device()->peqFreq(ChannelIndex::Microphone, 2);
        // The pixel is scaled to a frequency step in whole numbers: 460 * 394 = 181240, and 181240
        // / 919 gives 197, the rest being cut off.
        QCOMPARE(step, 460 * 394 / 919);
        // The band is sent once per drag step, on a tick divisible by three.
        const auto sent = m_online.tickUntilQuiet(3);
        QCOMPARE(int(OnlineUnit::framesOf(sent, ProtocolCommand::PeqBand).size()), 1);
        // Once sent, the drag is no longer waiting: three more ticks must not repeat it.
        QVERIFY(m_online.tickUntilQuiet(3).empty());
    }

    // A band dragged on one output and the output switched before the tick:
    // the band goes to the output it was dragged on, and the output now
    // shown sends nothing.
    void draggedBandFollowsItsOutputAcrossASwitch_data()
    {
        // Outputs are passed as int because the model's calls take them so and the frames carry
        // the same number in byte 0.
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("switchedTo");
        QTest::newRow("main, then microphone") << int(ChannelIndex::Main) << int(ChannelIndex::Microphone);
        QTest::newRow("microphone, then music") << int(ChannelIndex::Microphone) << int(ChannelIndex::Music);
    }

    void draggedBandFollowsItsOutputAcrossASwitch()
    {
        QFETCH(int, dragged);
        QFETCH(int, switchedTo);
        device()->setCurrentChannel(dragged);
        // Drained after the choice of output, so that the frames looked at below come from the
        // drag and the switch alone.
        m_online.drain();
        CHoverPoint *band = m_graph->bandMarker(0);
        band->x = 300;
        band->y = 80;
        m_graph->hoverPointMoved(band);
        // Read before the switch, from the output that was dragged; these are the values its frame
        // has to carry.
        const int step = device()->peqFreq(dragged, 0);
        const int gain = device()->peqGain(dragged, 0);
        device()->setCurrentChannel(switchedTo);
        const auto sent = m_online.tickUntilQuiet(3);
        const auto frames = bandFrames(sent, dragged, 0);
        QCOMPARE(int(frames.size()), 1);
        // Bytes 2 and 3 hold the frequency step, bytes 4 and 5 the gain.
        QCOMPARE(word(frames[0], 2), step);
        QCOMPARE(word(frames[0], 4), gain);
        QVERIFY(bandFrames(sent, switchedTo, -1).empty());
    }

    // The H marker of the microphone dragged, then the main output chosen:
    // the microphone's high-pass still goes out.
    void draggedFilterFollowsItsOutputAcrossASwitch()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        m_online.drain();
        CHoverPoint *h = m_graph->highPassMarker();
        h->x = 120;
        m_graph->hoverPointMoved(h);
        const int position = device()->highPassFreq(ChannelIndex::Microphone);
        // Position 0 would mean off, so this makes sure that the drag left a real filter frequency
        // to look for.
        QVERIFY(position > 0);
        device()->setCurrentChannel(ChannelIndex::Main);
        const auto sent = m_online.tickUntilQuiet(1);
        QCOMPARE(OnlineUnit::sentValues(sent, ProtocolCommand::EffectParam, MicHighPassId), QList<int>{position});
        QVERIFY(OnlineUnit::framesOf(sent, ProtocolCommand::MainParam).empty());
    }

    // Dragged on the sing set of the main output, the unit switched to the
    // dance set before the tick: the band cannot reach its set and is dropped.
    void draggedBandOfASetThatChangedIsDropped()
    {
        // Chosen with dance mode off, which cleanup() sees to after every test; the drag therefore
        // belongs to the sing set.
        device()->setCurrentChannel(ChannelIndex::Main);
        m_online.drain();
        CHoverPoint *band = m_graph->bandMarker(1);
        band->x = 500;
        band->y = 60;
        m_graph->hoverPointMoved(band);
        device()->setDanceMode(true);
        // Six ticks cover two that are divisible by three, so a band still waiting would have had
        // its turn. The -1 also catches frames for another band of main.
        QVERIFY(bandFrames(m_online.tickUntilQuiet(6), ChannelIndex::Main, -1).empty());
    }

    // The main output has no high-pass: a high-pass refresh raised for
    // another output while main is shown leaves main's curve flat.
    void mainCurveKeepsNoHighPassAfterAMicrophoneDrag()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        CHoverPoint *h = m_graph->highPassMarker();
        h->x = 250;
        m_graph->hoverPointMoved(h);
        device()->setCurrentChannel(ChannelIndex::Main);
        m_online.tickUntilQuiet(3);
        // 10 Hz is the low end of the plot, where a high-pass left in the curve would cut the
        // most; a flat one stays near 0 dB.
        QVERIFY(qAbs(m_graph->crossover(ChannelIndex::Main, true).responseAt(10.0)) < 0.05);
        device()->broadcastRefresh(RefreshCode::CurveData, ChannelIndex::Main, 0);
        // The channel's curve is the sum of its parts in dB. If it equals the bands added up
        // alone, no filter has a share in it.
        const CCoordinateCalculator *main = m_graph->channelCurve(ChannelIndex::Main).calculator;
        double bands = 0.0;
        for (int b = 0; b < bandCount(ChannelIndex::Main); ++b)
            bands += m_graph->bandCalculator(ChannelIndex::Main, b).responseAt(10.0);
        QVERIFY(qAbs(main->responseAt(10.0) - bands) < 0.05);
    }

    // Nothing to redraw, nothing waiting: the private timer does not run.
    void refreshTimerRunsOnlyWhileADragWaits()
    {
        device()->setCurrentChannel(ChannelIndex::Music);
        QVERIFY(!m_graph->isRefreshTimerRunning());
        CHoverPoint *band = m_graph->bandMarker(3);
        band->x = 400;
        band->y = 70;
        m_graph->hoverPointMoved(band);
        QVERIFY(m_graph->isRefreshTimerRunning());
        QTRY_VERIFY(!m_graph->isRefreshTimerRunning());
        // Its redraw broadcast rebuilt the curve: the marker reads the dragged gain.
        const double db = (device()->peqGain(ChannelIndex::Music, 3) - GainSteps::EqZero) / 10.0;
        QCOMPARE(band->infoText.section(QLatin1Char('\n'), 1, 1), QString::number(db, 'f', 1) + QLatin1String("dB"));
        m_online.tickUntilQuiet(3);
        QVERIFY(!m_graph->isRefreshTimerRunning());
    }

    // A drag reloads only what it moved, and only on the panels in view: the
    // panel in view follows it, one out of sight shows it once it comes into
    // view, and another output shows its own values on both.
    void outputPanelsShowTheDraggedValues_data()
    {
        // Two ways of being out of sight: in a window not shown, or shown but lying outside the
        // part its parent lets through.
        QTest::addColumn<bool>("byMoving");
        QTest::newRow("hidden, then shown") << false;
        QTest::newRow("outside its holder, then moved in") << true;
    }

    void outputPanelsShowTheDraggedValues()
    {
        QFETCH(bool, byMoving);
        const auto inView = m_online.host().make<CWidgetOutChannel>();
        inView->show();
        QVERIFY(QTest::qWaitForWindowExposed(inView.get()));
        QWidget holder;
        // The panel inside finds its device through this context, so it is put in place first. The
        // holder owns it and the panel, and both go with it.
        new WindowContext(device(), &holder);
        holder.resize(inView->size());
        auto *away = new CWidgetOutChannel(&holder);
        if (byMoving) {
            // The holder is as large as the panel, so a panel placed at y = height lies just below
            // its edge with nothing in view.
            away->move(0, holder.height());
            holder.show();
            QVERIFY(QTest::qWaitForWindowExposed(&holder));
        }
        device()->setCurrentChannel(ChannelIndex::Microphone);
        const int stepBefore = device()->peqFreq(ChannelIndex::Microphone, 2);
        const int highPassBefore = device()->highPassFreq(ChannelIndex::Microphone);

        CHoverPoint *band = m_graph->bandMarker(2);
        // The target depends on where the band stands, since the model keeps values from earlier
        // tests. Above step 150 it goes to x 200, step 85; otherwise to x 600, step 257. Either
        // way the step changes.
        band->x = stepBefore > 150 ? 200 : 600;
        band->y = 70;
        m_graph->hoverPointMoved(band);
        CHoverPoint *h = m_graph->highPassMarker();
        // The same for the filter: a position above 5 goes left, a lower one goes right. The two
        // checks below confirm that both really moved.
        h->x = highPassBefore > 5 ? 45 : 120;
        m_graph->hoverPointMoved(h);
        QVERIFY(device()->peqFreq(ChannelIndex::Microphone, 2) != stepBefore);
        QVERIFY(device()->highPassFreq(ChannelIndex::Microphone) != highPassBefore);
        QTRY_VERIFY(!m_graph->isRefreshTimerRunning());
        QCOMPARE(shownAgainstModel(inView.get(), device(), ChannelIndex::Microphone), QStringLiteral("as the model"));

        // The comparison follows with no wait in between, so the panel has to load the values
        // within the move or the show itself.
        if (byMoving)
            away->move(0, 0);
        else
            holder.show();
        QCOMPARE(shownAgainstModel(away, device(), ChannelIndex::Microphone), QStringLiteral("as the model"));

        device()->setCurrentChannel(ChannelIndex::Music);
        QCOMPARE(shownAgainstModel(inView.get(), device(), ChannelIndex::Music), QStringLiteral("as the model"));
        QCOMPARE(shownAgainstModel(away, device(), ChannelIndex::Music), QStringLiteral("as the model"));
        // Lets the waiting drags go out now, so that their frames do not turn up in the next test.
        m_online.tickUntilQuiet(3);
    }

    void geqModeHidesEveryMarkerAndDisablesThePlot()
    {
        device()->setCurrentChannel(ChannelIndex::Music);
        m_graph->on_radioButton_geq_clicked();
        QCOMPARE(int(device()->eqMode(ChannelIndex::Music)), 1);
        for (int b = 0; b < CWidgetGraph::Markers; ++b)
            QVERIFY(!m_graph->bandMarker(b)->visible);
        QVERIFY(!m_graph->highPassMarker()->visible);
        QVERIFY(!m_graph->findChild<QWidget *>(QStringLiteral("widgetCurve"))->isEnabled());
        // The mode is kept in the model, so going back is also needed for the later tests, which
        // work with the markers.
        m_graph->on_radioButton_peq_clicked();
        QCOMPARE(int(device()->eqMode(ChannelIndex::Music)), 0);
        QVERIFY(m_graph->bandMarker(0)->visible);
        m_online.drain();
    }

    void setupMaximumMovesTheMarkLineAtTheNextRebuild()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        // The 8 names the microphone's limit, and the value before it is the setting: 30 gives 9
        // dB and 60 gives 12 dB, so 30 more is worth 3 dB.
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 30, 8);
        QCOMPARE(m_graph->maxGainDb(ChannelIndex::Microphone), 9.0);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 60, 8);
        QCOMPARE(m_graph->maxGainDb(ChannelIndex::Microphone), 12.0);
        // The limit is already 12 dB here, but the line keeps its old place until CurveData
        // rebuilds the curves.
        QCOMPARE(m_graph->upperMarkDb(), 9.0);
        device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
        QCOMPARE(m_graph->upperMarkDb(), 12.0);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 30, 3); // not a PEQ limit
        // Taken as a limit, 30 would have given 9 dB.
        QCOMPARE(m_graph->maxGainDb(ChannelIndex::Music), 12.0);
    }

    void lockedChannelIsCovered()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        QWidget *cover = m_graph->findChild<QWidget *>(QStringLiteral("THR_cur"));
        // Waits for the cover to be gone first, so that its appearance below can only come from
        // the new flags.
        QTRY_VERIFY(cover->isHidden());
        // The status reply stores the flags and raises its refresh.
        m_online.setLocks(0x02, 0);
        device()->broadcastRefresh(RefreshCode::StatusRead, 0, 0);
        // Checked without waiting: the broadcast reaches the graph within the call.
        QVERIFY(cover->isVisible());
        m_online.setLocks(0, 0);
        device()->broadcastRefresh(RefreshCode::StatusRead, 0, 0);
        QVERIFY(cover->isHidden());
        // Flags written without a refresh show by the next tick.
        m_online.setLocks(0x02, 0);
        // Stands for one tick, raised by hand. Covering and uncovering are both checked on this
        // way as well.
        device()->broadcastTimeOut();
        QVERIFY(cover->isVisible());
        m_online.setLocks(0, 0);
        device()->broadcastTimeOut();
        QVERIFY(cover->isHidden());
    }

private:
    IDEVICE *device() const { return m_online.device(); }

    // Declared before the graph, so that it is destroyed after it: the graph works on this unit's
    // device.
    OnlineUnit m_online;
    std::unique_ptr<CWidgetGraph> m_graph;
};

QTEST_MAIN(TestGraphPanel)
#include "tst_graph_panel.moc"
