#include "ChannelIndex.h"
#include "CrossoverStepTable.h"
#include "GraphDragRules.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace GraphDragRules;

namespace {
constexpr int W = 920;
constexpr int H = 200;
}

class TestGraphRules : public QObject
{
    Q_OBJECT
private slots:
    void listsHaveTheirEntries_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("highCount");
        QTest::addColumn<double>("highFirst");
        QTest::addColumn<double>("highLast");
        QTest::addColumn<int>("lowCount");
        QTest::addColumn<double>("lowFirst");
        QTest::addColumn<double>("lowLast");
        QTest::newRow("microphone") << int(ChannelIndex::Microphone) << 37 << 20.0 << 200.0 << 17 << 12010.0 << 20000.0;
        QTest::newRow("music") << int(ChannelIndex::Music) << 38 << 18.0 << 200.0 << 26 << 8010.0 << 21000.0;
        QTest::newRow("centre") << int(ChannelIndex::Centre) << 58 << 18.0 << 300.0 << 37 << 2500.0 << 20500.0;
        QTest::newRow("surround") << int(ChannelIndex::Surround) << 192 << 19.0 << 1000.0 << 18 << 8010.0 << 20500.0;
    }

    void listsHaveTheirEntries()
    {
        QFETCH(int, ch);
        QFETCH(int, highCount);
        QFETCH(double, highFirst);
        QFETCH(double, highLast);
        QFETCH(int, lowCount);
        QFETCH(double, lowFirst);
        QFETCH(double, lowLast);
        const auto &hp = CrossoverStepTable::highPass(ch);
        const auto &lp = CrossoverStepTable::lowPass(ch);
        QCOMPARE(int(hp.size()), highCount);
        QCOMPARE(hp.front(), highFirst);
        QCOMPARE(hp.back(), highLast);
        QCOMPARE(int(lp.size()), lowCount);
        QCOMPARE(lp.front(), lowFirst);
        QCOMPARE(lp.back(), lowLast);
        // The drag rules search them as rising lists.
        QVERIFY(std::adjacent_find(hp.begin(), hp.end(), std::greater_equal<double>()) == hp.end());
        QVERIFY(std::adjacent_find(lp.begin(), lp.end(), std::greater_equal<double>()) == lp.end());
        // A position outside the list reads as its nearest end.
        QCOMPARE(CrossoverStepTable::highPassHertz(ch, -3), highFirst);
        QCOMPARE(CrossoverStepTable::lowPassHertz(ch, 999), lowLast);
    }

    void centreLowPassKeepsItsOddEntries()
    {
        const auto &lp = CrossoverStepTable::lowPass(ChannelIndex::Centre);
        QVERIFY(std::find(lp.begin(), lp.end(), 8010.0) != lp.end());
        QVERIFY(std::find(lp.begin(), lp.end(), 12010.0) != lp.end());
        QVERIFY(std::find(lp.begin(), lp.end(), 8000.0) == lp.end());
        QVERIFY(!CrossoverStepTable::hasLists(ChannelIndex::Sub));
        QVERIFY(CrossoverStepTable::highPass(ChannelIndex::Main).empty());
    }

    void stepFollowsThePointer()
    {
        QCOMPARE(stepAt(0, W), 0);
        QCOMPARE(stepAt(W - 1, W), 394);
        QCOMPARE(stepAt(460, W), 460 * 394 / 919);
        QCOMPARE(stepAt(-40, W), 0);
        QCOMPARE(stepAt(W + 50, W), 394);
        QCOMPARE(stepAt(10, 1), 0); // a collapsed plot never divides by zero
    }

    void bandStepLimits_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("limited");
        QTest::newRow("peak low end") << 1 << 0 << 0 << 35;
        QTest::newRow("peak top") << 1 << 0 << 394 << 394;
        QTest::newRow("sub peak top") << 2 << 0 << 394 << 274;
        QTest::newRow("low shelf top") << 1 << 1 << 390 << 382;
        QTest::newRow("sub low shelf top") << 2 << 1 << 300 << 238;
        QTest::newRow("high shelf bottom") << 1 << 2 << 40 << 65;
        QTest::newRow("sub high shelf below 1 kHz") << 2 << 2 << 100 << 238;
        QTest::newRow("low-pass band") << 0 << 3 << 100 << 367;
        QTest::newRow("unknown type") << 0 << 7 << 10 << 35;
    }

    void bandStepLimits()
    {
        QFETCH(int, ch);
        QFETCH(int, type);
        QFETCH(int, step);
        QFETCH(int, limited);
        QCOMPARE(limitBandStep(ch, type, step), limited);
    }

    void gainFollowsTheHeight_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("gainStep");
        QTest::newRow("centre line") << H / 2 << 0 << 150;
        // (100 - 90) * 36 / 199 = 1.809 dB: step 150 + 18
        QTest::newRow("just above 0 dB") << 90 << 0 << 168;
        // (100 - 110) * 36 / 199 = -1.809 dB: step 150 - 18
        QTest::newRow("just below 0 dB") << 110 << 0 << 132;
        QTest::newRow("top is +12 dB") << 0 << 0 << 270;
        QTest::newRow("bottom is -15 dB") << H << 0 << 0;
        QTest::newRow("low-pass band stays at 0 dB") << 10 << 3 << 150;
    }

    void gainFollowsTheHeight()
    {
        QFETCH(int, y);
        QFETCH(int, type);
        QFETCH(int, gainStep);
        QCOMPARE(gainStepFor(gainDbAt(y, H), type), gainStep);
    }

    void filterPositions()
    {
        // Far left: nothing lies below the pointer's frequency, so the first (off) entry.
        QCOMPARE(highPassPosition(ChannelIndex::Centre, 0, W, 0), 0);
        // Past the right edge the music low-pass is switched off: its last entry.
        QCOMPARE(lowPassPosition(ChannelIndex::Music, W + 5, W, 0),
                 int(CrossoverStepTable::lowPass(ChannelIndex::Music).size()) - 1);
        // At the last pixel it is the last real frequency at or below 20.2 kHz.
        QCOMPARE(CrossoverStepTable::lowPassHertz(ChannelIndex::Music, lowPassPosition(ChannelIndex::Music, W - 1, W, 0)),
                 20000.0);
        // 1 kHz sits at step 238: the microphone high-pass picks the last entry below it.
        const int x = (238 * (W - 1) + 393) / 394;
        QCOMPARE(stepAt(x, W), 238);
        QCOMPARE(CrossoverStepTable::highPassHertz(ChannelIndex::Microphone,
                                                   highPassPosition(ChannelIndex::Microphone, x, W, 0)),
                 200.0);
        // The sub output keeps its high-pass below its low-pass and both in their ranges.
        QCOMPARE(highPassPosition(ChannelIndex::Sub, W - 1, W, 300), 238);
        QCOMPARE(highPassPosition(ChannelIndex::Sub, W - 1, W, 100), 99);
        // A drag holds to the low-pass box's own range: 65 is the box's lowest step.
        QCOMPARE(lowPassPosition(ChannelIndex::Sub, 0, W, 20), 65);
        QCOMPARE(lowPassPosition(ChannelIndex::Sub, 0, W, 120), 121);
        // The main output stores plain steps.
        QCOMPARE(lowPassPosition(ChannelIndex::Main, W - 1, W, 0), 394);
    }
};

QTEST_APPLESS_MAIN(TestGraphRules)
#include "tst_graph_rules.moc"
