/*
 * Checks the arithmetic behind the response curves without drawing them: the mapping of frequency
 * and dB to pixels, the peak, shelf and low-pass shapes of a band, the crossover slopes and the
 * sum for a channel. A calculator is set up through calculate(), setHighPass() or setLowPass(),
 * which fill a curve with one dB value per frequency table step, and curve() or responseAt() reads
 * it back. Expected levels come from filter formulas or from fixed positions on the curve. Several
 * tests depend on call order, since a curve stays as it was until a call recomputes it.
 */
#include "BandwidthTable.h"
#include "CChannelCalculator.h"
#include "CPEQCalculator.h"
#include "CXoverCalculator.h"
#include "FrequencyTable.h"
#include "QFactorTable.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Curve position at which a crossover's transition puts its cutoff: one
// octave above the step of half the cutoff frequency.
static int cutoffPosition(double hz)
{
    // For 1000 Hz, half is 500 Hz at step 202, and 202 + 35 gives position 237, one below the
    // table's own 1 kHz step of 238.
    return FrequencyTable::stepFor(hz / 2) + 35;
}

class TestCurveMaths : public QObject
{
    Q_OBJECT

private slots:
    void axisEnds_data();
    void axisEnds();
    void frequencyLookup_data();
    void frequencyLookup();
    void emptyRangesAreRefused();
    void gainSteps();

    void peakAtCentreEqualsGain_data();
    void peakAtCentreEqualsGain();
    void peakHalfGainAtBandEdges();
    void cutMirrorsBoost();
    void shelfShapesHoldPeakOnOneSide_data();
    void shelfShapesHoldPeakOnOneSide();
    void bandLowPassIsButterworth();
    void bypassKeepsCurve();

    void crossoverOffTypesAreFlat();
    void crossoverTransition_data();
    void crossoverTransition();
    void crossoverUnknownTypeStaysFinite();
    void crossoverParabolas();
    void crossoverRecomputesOnlyOnChange();

    void channelSumsChildren();
};

void TestCurveMaths::axisEnds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The x of the last step is a column of its own because it need not equal the width.
    QTest::addColumn<int>("lastX");
    QTest::newRow("created") << 394 << 160 << 394;
    // The step width is a double quotient, so the last step truncates one short.
    QTest::newRow("graph") << 919 << 199 << 918;
}

void TestCurveMaths::axisEnds()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, lastX);
    CCoordinateCalculator c;
    c.setSize(width, height);
    QCOMPARE(c.freqToX(10.0), 0);
    // Frequencies and indices outside the table take the nearest end, so a point is never placed
    // beyond the axis.
    QCOMPARE(c.freqToX(0.0), 0);
    QCOMPARE(c.indexToX(0), 0);
    QCOMPARE(c.freqToX(20200.0), lastX);
    QCOMPARE(c.freqToX(1e9), lastX);
    QCOMPARE(c.indexToX(500), lastX);
    // Pixel y grows downwards, so the highest level sits at 0 and the lowest at the full height.
    // With a height of 199, 0 dB lies at 99 after truncation.
    QCOMPARE(c.dbToY(18.0), 0);
    QCOMPARE(c.dbToY(-18.0), height);
    QCOMPARE(c.dbToY(0.0), int(height / 2.0));
    // Higher levels lie higher up.
    QVERIFY(c.dbToY(6.0) < c.dbToY(0.0));
    // The x axis is linear in steps: 1 kHz is step 238.
    QCOMPARE(c.freqToX(1000.0), int(238 * (double(width) / 394)));

    // The two offsets work in opposite directions: x is added, y is subtracted. The left end moves
    // from 0 to 5 and the top from 0 to -7.
    c.setOffset(5, 7);
    QCOMPARE(c.freqToX(10.0), 5);
    QCOMPARE(c.dbToY(18.0), -7);
}

void TestCurveMaths::frequencyLookup_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("step");
    QTest::newRow("negative") << -5.0 << 0;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("lowest") << 10.0 << 0;
    // A frequency between two entries takes the higher step, so 10.05 Hz already counts as step 1.
    QTest::newRow("between goes up") << 10.05 << 1;
    QTest::newRow("1 kHz") << 1000.0 << 238;
    QTest::newRow("just above 1 kHz") << 1001.0 << 239;
    QTest::newRow("highest") << 20200.0 << 394;
    QTest::newRow("above highest") << 20201.0 << 394;
    // Ordered comparisons with NaN are false, so the outcome depends on how the search is phrased.
    // Looking for an entry >= hz finds none and ends at the last step, while skipping entries < hz
    // would stop at 0. This row pins 394.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 394;
}

void TestCurveMaths::frequencyLookup()
{
    QFETCH(double, hz);
    QFETCH(int, step);
    CCoordinateCalculator c;
    QCOMPARE(c.frequencyToIndex(hz), step);
    QCOMPARE(c.frequencyAt(238), 1000.0);
    // Step 395 is one past the end and gives the last frequency.
    QCOMPARE(c.frequencyAt(395), 20200.0);
    QCOMPARE(c.frequencyAt(118), 99.0);
}

void TestCurveMaths::emptyRangesAreRefused()
{
    CCoordinateCalculator c;
    // Reversed and equal limits are both tried. A refused call must leave the earlier range whole,
    // so the four defaults are read only after all the bad calls.
    c.setFreqRange(20200, 10);
    c.setFreqRange(100, 100);
    c.setDbRange(5, 5);
    c.setDbRange(6, -6);
    QCOMPARE(c.minFrequency(), 10.0);
    QCOMPARE(c.maxFrequency(), 20200.0);
    QCOMPARE(c.minDb(), -18.0);
    QCOMPARE(c.maxDb(), 18.0);

    // A valid range is still accepted after refused ones, and its lower limit becomes the new left
    // end, x = 0.
    c.setFreqRange(100, 1000);
    c.setDbRange(-6, 6);
    QCOMPARE(c.minFrequency(), 100.0);
    QCOMPARE(c.maxDb(), 6.0);
    QCOMPARE(c.freqToX(100.0), 0);

    // A range inside one step maps everything to the offset, never divides by 0.
    c.setFreqRange(20300, 30000);
    // 20300 and 30000 Hz both lie above the table and share step 394, so the axis spans 394 - 394
    // = 0 steps.
    QCOMPARE(c.freqToX(1000.0), 0);
}

void TestCurveMaths::gainSteps()
{
    CCoordinateCalculator c;
    QCOMPARE(c.gainIndexToDb(0), -15.0);
    QCOMPARE(c.gainIndexToDb(150), 0.0);
    QCOMPARE(c.gainIndexToDb(270), 12.0);
}

void TestCurveMaths::peakAtCentreEqualsGain_data()
{
    QTest::addColumn<int>("centreStep");
    QTest::addColumn<double>("gain");
    QTest::addColumn<int>("bandwidthStep");
    QTest::newRow("1 kHz boost, 1.4 oct") << 238 << 12.0 << 33;
    QTest::newRow("1 kHz cut, narrow") << 238 << -15.0 << 10;
    // Step 121 is 105 Hz, and bandwidth step 39 is above 33, so this row skips the check far from
    // the centre.
    QTest::newRow("100 Hz wide") << 121 << 6.0 << 39;
    QTest::newRow("16 kHz") << 382 << -7.5 << 25;
    QTest::newRow("flat") << 200 << 0.0 << 20;
}

void TestCurveMaths::peakAtCentreEqualsGain()
{
    QFETCH(int, centreStep);
    QFETCH(double, gain);
    QFETCH(int, bandwidthStep);
    CPEQCalculator band;
    // The centre is read from the table so that the peak falls exactly on a curve step. Between
    // two steps the curve would miss the full gain.
    const double f0 = band.frequencyAt(centreStep);
    band.calculate(f0, gain, QFactorTable::at(bandwidthStep));
    QVERIFY(std::abs(band.responseAt(f0) - gain) < 1e-4);
    QCOMPARE(band.frequency(), f0);
    QCOMPARE(band.gain(), gain);
    // No step exceeds the peak.
    for (double level : band.curve())
        QVERIFY(std::abs(level) <= std::abs(gain) + 1e-4);
    // Far from a narrow band the level is back near 0 dB.
    if (bandwidthStep <= 33) {
        // This picks the end of the table farther from the centre, 197 being half of 394. A centre
        // at step 238 is measured at 10 Hz.
        const double far = centreStep > 197 ? 10.0 : 20200.0;
        QVERIFY2(std::abs(band.responseAt(far)) < 0.05, qPrintable(QString::number(band.responseAt(far))));
    }
}

void TestCurveMaths::peakHalfGainAtBandEdges()
{
    // The bandwidth is measured between the half-gain (in dB) frequencies.
    for (int b : {20, 28, 33, 37}) {
        const double octaves = BandwidthTable::at(b);
        const double q = QFactorTable::at(b);
        // The edges lie half the bandwidth to either side on an octave scale. For 1.414 octaves
        // they are about 613 Hz and 1632 Hz, where a 12 dB boost must read 6 dB.
        const double lower = 1000.0 * std::pow(2.0, -octaves / 2);
        const double upper = 1000.0 * std::pow(2.0, octaves / 2);
        // The static function takes any frequency, so the edges are evaluated exactly instead of
        // being rounded to a table step.
        QVERIFY(std::abs(CPEQCalculator::peakingDb(1000, 12, q, lower) - 6.0) < 0.1);
        QVERIFY(std::abs(CPEQCalculator::peakingDb(1000, 12, q, upper) - 6.0) < 0.1);
    }
}

void TestCurveMaths::cutMirrorsBoost()
{
    CPEQCalculator boost;
    CPEQCalculator cut;
    boost.calculate(2000, 9.5, 1.2021);
    cut.calculate(2000, -9.5, 1.2021);
    // In dB, equal boost and cut with the same Q cancel, so the two curves add up to zero at each
    // step.
    for (int p = 0; p < FrequencyTable::Count; ++p)
        QVERIFY(std::abs(boost.curve()[p] + cut.curve()[p]) < 1e-6);
}

void TestCurveMaths::shelfShapesHoldPeakOnOneSide_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("low shelf") << int(CPEQCalculator::LowShelf);
    QTest::newRow("high shelf") << int(CPEQCalculator::HighShelf);
}

void TestCurveMaths::shelfShapesHoldPeakOnOneSide()
{
    QFETCH(int, type);
    CPEQCalculator shelf;
    // The type has to be set before calculate(), which builds the curve for the type it finds.
    shelf.type = type;
    const int c = 238;
    // The band's own Q plays no part.
    shelf.calculate(1000, 6, 0.5);
    // The auto variable holds a copy, which the next calculate() cannot change. Comparing a
    // reference with itself would prove nothing.
    const auto wideQ = shelf.curve();
    shelf.calculate(1000, 6, 20);
    QVERIFY(wideQ == shelf.curve());

    CPEQCalculator peak;
    // The sloping side of a shelf follows a peak with Q 3.0, whatever Q was passed to the shelf
    // itself.
    peak.calculate(1000, 6, 3.0);
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        // Position 238 is 1 kHz. A low shelf holds the full 6 dB from there down and a high shelf
        // from there up, with the centre step on the held side in both cases.
        const bool held = type == CPEQCalculator::LowShelf ? p <= c : p >= c;
        if (held)
            QVERIFY(std::abs(shelf.curve()[p] - 6.0) < 1e-4);
        else
            QCOMPARE(shelf.curve()[p], peak.curve()[p]);
    }
    const double far = type == CPEQCalculator::LowShelf ? 20200.0 : 10.0;
    QVERIFY(std::abs(shelf.responseAt(far)) < 0.1);
}

void TestCurveMaths::bandLowPassIsButterworth()
{
    CPEQCalculator lp;
    lp.type = CPEQCalculator::LowPass;
    lp.calculate(1000, 12, 9);
    // A Butterworth filter passes 1/sqrt(2) of the amplitude at its corner, and 20 *
    // log10(1/sqrt(2)) is -3.0103 dB. The gain of 12 and Q of 9 passed above must not show.
    QVERIFY(std::abs(lp.responseAt(1000) + 3.0103) < 1e-3);
    QVERIFY(std::abs(lp.responseAt(10)) < 1e-3);
    // Two poles: 40 dB a decade well above the corner.
    QVERIFY(std::abs(lp.responseAt(10000) + 40.0) < 0.5);
    // Two poles also mean 12 dB an octave: at 4 kHz the level is about -24.1 dB and at 8 kHz about
    // -36.1 dB.
    const double octave = lp.responseAt(4000) - lp.responseAt(8000);
    QVERIFY2(std::abs(octave - 12.0) < 0.3, qPrintable(QString::number(octave)));
    // Gain and Q do not matter.
    const auto first = lp.curve();
    lp.calculate(1000, -5, 0.4);
    QVERIFY(first == lp.curve());
}

void TestCurveMaths::bypassKeepsCurve()
{
    CPEQCalculator band;
    band.calculate(1000, 10, 2);
    band.bypass = true;
    // Bypass changes what responseAt() reports, not the stored curve, which is why the curve is
    // read directly further down.
    QCOMPARE(band.responseAt(1000), 0.0);
    band.calculate(500, -3, 2);
    // During bypass calculate() takes over the new settings but leaves the curve alone, so the old
    // 10 dB peak at step 238 is still there and returns when bypass ends.
    QCOMPARE(band.frequency(), 500.0);
    QVERIFY(std::abs(band.curve()[238] - 10.0) < 1e-4);
    band.bypass = false;
    QVERIFY(std::abs(band.responseAt(1000) - 10.0) < 1e-4);
    // These settings equal the ones already stored during bypass. They must still lead to a new
    // curve, so a shortcut that only compared settings would fail here.
    band.calculate(500, -3, 2);
    QVERIFY(std::abs(band.responseAt(500) + 3.0) < 1e-4);
}

void TestCurveMaths::crossoverOffTypesAreFlat()
{
    CXoverCalculator hp;
    // A real slope is set first so that the curve is no longer flat. On a new calculator the off
    // type would pass even if it did nothing.
    hp.setHighPass(1000, 3);
    hp.setHighPass(1000, 0);
    CXoverCalculator lp;
    lp.setLowPass(1000, 2);
    // Type numbers differ between the two filters: off is 0 for the high-pass and 11 for the
    // low-pass.
    lp.setLowPass(1000, 11);
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        QCOMPARE(hp.curve()[p], 0.0);
        QCOMPARE(lp.curve()[p], 0.0);
    }
}

void TestCurveMaths::crossoverTransition_data()
{
    QTest::addColumn<bool>("highPass");
    // In these rows a low-pass type is the matching high-pass type minus one, except 12, which
    // means the same slope for both.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("endDb");
    QTest::addColumn<double>("atCutoff");
    // Butterworth slopes are 3 dB down at the cutoff, Linkwitz-Riley 6 dB.
    QTest::newRow("hp 6 dB/oct") << true << 1 << 6.0 << -3.0;
    QTest::newRow("hp 12 dB/oct") << true << 3 << 12.0 << -3.0;
    QTest::newRow("hp 18 dB/oct") << true << 5 << 18.0 << -3.0;
    QTest::newRow("hp 24 dB/oct") << true << 7 << 24.0 << -3.0;
    QTest::newRow("hp 48 dB/oct") << true << 10 << 48.0 << -3.0;
    QTest::newRow("hp 18 dB LR") << true << 8 << 18.0 << -6.0;
    QTest::newRow("hp 36 dB LR") << true << 11 << 36.0 << -6.0;
    QTest::newRow("hp 12 dB LR") << true << 12 << 12.0 << -6.0;
    QTest::newRow("lp 6 dB/oct") << false << 0 << 6.0 << -3.0;
    QTest::newRow("lp 12 dB/oct") << false << 2 << 12.0 << -3.0;
    QTest::newRow("lp 24 dB/oct") << false << 6 << 24.0 << -3.0;
    QTest::newRow("lp 48 dB/oct") << false << 9 << 48.0 << -3.0;
    QTest::newRow("lp 18 dB LR") << false << 7 << 18.0 << -6.0;
    QTest::newRow("lp 36 dB LR") << false << 10 << 36.0 << -6.0;
    QTest::newRow("lp 12 dB LR") << false << 12 << 12.0 << -6.0;
}

void TestCurveMaths::crossoverTransition()
{
    QFETCH(bool, highPass);
    QFETCH(int, type);
    QFETCH(double, endDb);
    QFETCH(double, atCutoff);
    CXoverCalculator x;
    // With the cutoff at position 237 the positions read below run from 121 to 353, so they stay
    // inside the table for both directions.
    const double hz = 1000;
    if (highPass)
        x.setHighPass(hz, type);
    else
        x.setLowPass(hz, type);
    const auto& curve = x.curve();
    const int cut = cutoffPosition(hz);
    QVERIFY2(std::abs(curve[cut] - atCutoff) < 0.15, qPrintable(QString::number(curve[cut])));

    // The transition spans 36 steps and ends at -E; beyond it the level falls
    // a further E - 3 dB per 36 steps, and the pass band is flat at 0 dB.
    const int stop = highPass ? cut - 36 : cut + 36;
    QVERIFY(std::abs(curve[stop] + endDb) < 1e-9);
    const int deep = highPass ? cut - 80 : cut + 80;
    const int deeper = highPass ? deep - 36 : deep + 36;
    // For the 24 dB high-pass, positions 157 and 121 are 36 steps apart and must differ by 24 - 3
    // = 21 dB.
    QVERIFY(std::abs(curve[deep] - curve[deeper] - (endDb - 3)) < 1e-9);
    const int pass = highPass ? cut + 60 : cut - 60;
    QCOMPARE(curve[pass], 0.0);
    QCOMPARE(curve[highPass ? 394 : 0], 0.0);
    // Monotonic from the pass band into the stop band.
    for (int p = 1; p < FrequencyTable::Count; ++p) {
        // A high-pass rises with frequency and a low-pass falls. The small margin lets rounding
        // noise pass on the flat part.
        if (highPass)
            QVERIFY(curve[p] >= curve[p - 1] - 1e-9);
        else
            QVERIFY(curve[p] <= curve[p - 1] + 1e-9);
    }
}

void TestCurveMaths::crossoverUnknownTypeStaysFinite()
{
    CXoverCalculator hp;
    hp.setHighPass(1000, 99);
    CXoverCalculator lp;
    lp.setLowPass(1000, -4);
    for (int p = 0; p < FrequencyTable::Count; ++p) {
        // No shape is promised for an unknown type, only that neither NaN nor infinity reaches the
        // curve.
        QVERIFY(std::isfinite(hp.curve()[p]));
        QVERIFY(std::isfinite(lp.curve()[p]));
    }
}

void TestCurveMaths::crossoverParabolas()
{
    // High-pass at 100 Hz: edge at step 84 (50.6 Hz) + 35, lower end at the
    // step of 25 Hz (48) + 35, back to 0 half-way to the low-pass step.
    for (int type : {17, 22, 27}) {
        // Types 17, 22 and 27 give R = 0, 3 and 6 dB, so the far end at 2R - 12 lies at -12, -6
        // and 0 dB.
        const double r = 0.6 * (type - 17);
        // The midpoint depends on the other filter's step, 394 for the low-pass and 0 for the
        // high-pass here, so each case starts with a new calculator.
        CXoverCalculator hp;
        hp.setHighPass(100, type);
        QVERIFY(std::abs(hp.curve()[84 + 35] - r) < 1e-9);
        QVERIFY(std::abs(hp.curve()[48 + 35] - (2 * r - 12)) < 1e-9);
        // (84 + 394) / 2 + 35 is position 274.
        QCOMPARE(hp.curve()[(84 + 394) / 2 + 35], 0.0);

        // Low-pass at 1 kHz: edge at step 202 (500 Hz) + 35, -12 + 2R at the
        // cutoff step, nothing at or below the midpoint to the high-pass.
        CXoverCalculator lp;
        lp.setLowPass(1000, type);
        QVERIFY(std::abs(lp.curve()[202 + 35] - r) < 1e-9);
        QVERIFY(std::abs(lp.curve()[238 + 35] - (2 * r - 12)) < 1e-9);
        // (202 + 0) / 2 + 35 is position 136.
        QCOMPARE(lp.curve()[(202 + 0) / 2 + 35], 0.0);
        QCOMPARE(lp.curve()[0], 0.0);
    }
}

void TestCurveMaths::crossoverRecomputesOnlyOnChange()
{
    CXoverCalculator x;
    x.setHighPass(100, 3);
    QVERIFY(x.responseAt(20) < -10);
    // The low-pass replaces the high-pass curve entirely.
    x.setLowPass(1000, 2);
    QCOMPARE(x.responseAt(20), 0.0);
    QVERIFY(x.responseAt(10000) < -10);
    // Same high-pass settings again: nothing is recomputed.
    x.setHighPass(100, 3);
    // Both filters write to one curve and the last recomputation wins. The high-pass still has its
    // earlier settings, so the low-pass curve stays in place and 20 Hz remains at 0 dB.
    QCOMPARE(x.responseAt(20), 0.0);
    QVERIFY(x.responseAt(10000) < -10);
    // A new type alone recomputes.
    x.setHighPass(100, 4);
    QVERIFY(x.responseAt(20) < -10);
    QCOMPARE(x.responseAt(10000), 0.0);
    QCOMPARE(x.highPassType(), 4);
}

void TestCurveMaths::channelSumsChildren()
{
    CChannelCalculator channel;
    // A channel without children reports 0 dB, the starting value of the sum.
    QCOMPARE(channel.responseAt(1000), 0.0);
    CPEQCalculator band;
    band.calculate(1000, 6, 1.4276);
    CXoverCalculator hp;
    hp.setHighPass(100, 3);
    // The children are local objects, so the channel may only refer to them and must not delete
    // them. The null pointer added last has to be passed over when summing.
    channel.addCalculator(&band);
    channel.addCalculator(&hp);
    channel.addCalculator(nullptr);
    for (double hz : {20.0, 100.0, 1000.0, 20000.0})
        QCOMPARE(channel.responseAt(hz), 0.0 + band.responseAt(hz) + hp.responseAt(hz));
}

QTEST_APPLESS_MAIN(TestCurveMaths)
#include "tst_CurveMaths.moc"
