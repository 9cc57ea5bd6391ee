#include "CHALDENQ.h"
#include "CWidgetGraph.h"
#include "ChannelIndex.h"
#include "CrossoverStepTable.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"

#include <QTest>

#include <memory>

namespace {
constexpr int CentreHighPassId = 5;
}

// The graph on the real road: a drag changes the model at once, the tick
// sends it, and the next refresh redraws the curve and the marker texts.
class TestGraphPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_online.start()); }
    void cleanupTestCase() { m_online.stop(); }

    void init()
    {
        m_online.setLocks(0, 0);
        m_graph = std::make_unique<CWidgetGraph>();
        m_graph->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_graph.get()));
        m_online.drain();
    }

    void cleanup() { m_graph.reset(); }

    void startsOnTheMusicChannel()
    {
        QCOMPARE(int(device()->currentChannel()), int(ChannelIndex::Music));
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
        QVERIFY(m_graph->bandMarker(4)->visible);
        QVERIFY(!m_graph->bandMarker(5)->visible);
    }

    void centreHighPassDraggedFarLeftIsOff()
    {
        device()->setCurrentChannel(ChannelIndex::Centre);
        device()->setHighPassFreq(ChannelIndex::Centre, 10);
        m_online.drain();
        CHoverPoint *h = m_graph->highPassMarker();
        h->x = 0;
        m_graph->hoverPointMoved(h);
        QCOMPARE(device()->highPassFreq(ChannelIndex::Centre), 0);
        // Model only until the tick.
        QVERIFY(OnlineUnit::framesOf(m_online.drain(), ProtocolCommand::CenterParam).empty());
        QCOMPARE(m_graph->crossover(ChannelIndex::Centre, true).highPassType(), 0);
        QCOMPARE(h->infoText, QStringLiteral("关\n\n"));
        const auto sent = m_online.tickUntilQuiet(1);
        QCOMPARE(OnlineUnit::sentValues(sent, ProtocolCommand::CenterParam, CentreHighPassId), QList<int>{0});
    }

    void musicLowPassPastTheRightEdgeIsOff()
    {
        device()->setCurrentChannel(ChannelIndex::Music);
        CHoverPoint *l = m_graph->lowPassMarker();
        l->x = 2000;
        m_graph->hoverPointMoved(l);
        const int off = int(CrossoverStepTable::lowPass(ChannelIndex::Music).size()) - 1;
        QCOMPARE(device()->lowPassFreq(ChannelIndex::Music), off);
        QCOMPARE(m_graph->crossover(ChannelIndex::Music, false).lowPassType(), 11);
        QCOMPARE(l->infoText, QStringLiteral("关\n\n"));
    }

    void draggedBandGoesOutOnTheThirdTick()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        CHoverPoint *band = m_graph->bandMarker(2);
        band->x = 460;
        band->y = 90; // +1.8 dB
        m_graph->hoverPointMoved(band);
        QCOMPARE(int(device()->selectedBand()), 2);
        QCOMPARE(device()->peqGain(ChannelIndex::Microphone, 2), 168);
        const int step = device()->peqFreq(ChannelIndex::Microphone, 2);
        QCOMPARE(step, 460 * 394 / 919);
        // The band is sent once per drag step, on a tick divisible by three.
        const auto sent = m_online.tickUntilQuiet(3);
        QCOMPARE(int(OnlineUnit::framesOf(sent, ProtocolCommand::PeqBand).size()), 1);
        QVERIFY(m_online.tickUntilQuiet(3).empty());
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
        m_graph->on_radioButton_peq_clicked();
        QCOMPARE(int(device()->eqMode(ChannelIndex::Music)), 0);
        QVERIFY(m_graph->bandMarker(0)->visible);
        m_online.drain();
    }

    void setupMaximumMovesTheMarkLineAtTheNextRebuild()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 30, 8);
        QCOMPARE(m_graph->maxGainDb(ChannelIndex::Microphone), 9.0);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 60, 8);
        QCOMPARE(m_graph->maxGainDb(ChannelIndex::Microphone), 12.0);
        QCOMPARE(m_graph->upperMarkDb(), 9.0);
        device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
        QCOMPARE(m_graph->upperMarkDb(), 12.0);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 30, 3); // not a PEQ limit
        QCOMPARE(m_graph->maxGainDb(ChannelIndex::Music), 12.0);
    }

    void lockedChannelIsCovered()
    {
        device()->setCurrentChannel(ChannelIndex::Microphone);
        QWidget *cover = m_graph->findChild<QWidget *>(QStringLiteral("THR_cur"));
        QTRY_VERIFY(cover->isHidden());
        m_online.setLocks(0x02, 0);
        QTRY_VERIFY(cover->isVisible());
        m_online.setLocks(0, 0);
        QTRY_VERIFY(cover->isHidden());
    }

private:
    static IDEVICE *device() { return appObject->device; }

    OnlineUnit m_online;
    std::unique_ptr<CWidgetGraph> m_graph;
};

QTEST_MAIN(TestGraphPanel)
#include "tst_graph_panel.moc"
