/*
 * Checks the stepped value tables for frequency, bandwidth, Q, attack and release, the gain step
 * conversions and the number parser against fixed expected values. A table turns a step into a
 * value and a text and, Q aside, is searched here for the first step whose value is at least a
 * given number. The tests work in both directions, so an entry, its text and its lookup have to
 * agree on one step. Data slots supply rows to the test of the same name, and the one shared state
 * is the default locale, set before the first test.
 */
#include "AttackTable.h"
#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "BandwidthTable.h"
#include "FrequencyTable.h"
#include "GainSteps.h"
#include "NumberText.h"
#include "QFactorTable.h"
#include "ReleaseTable.h"

#include <QLocale>
#include <QtTest>

#include <cmath>

class TestValueTables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the other tests. German writes a decimal comma and groups
    // digits with points, while the expected texts below use a decimal point, so a conversion that
    // followed the default locale would fail.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    void frequencyAnchors_data();
    void frequencyAnchors();
    void frequencyFollowsRuleExceptNamedSteps();
    void frequencyLookup_data();
    void frequencyLookup();
    void everyFrequencyTextReadsBack();
    void outOfRangeStepsStayInTable();
    void bandDefaultsFallOnTheirFrequencies();

    void tableEnds_data();
    void tableEnds();
    void tablesRiseStrictly();
    void qFactorMatchesBandwidth();
    void tableLookups_data();
    void tableLookups();
    void tableTexts_data();
    void tableTexts();

    void eqGainSteps_data();
    void eqGainSteps();
    void halfDbSteps_data();
    void halfDbSteps();
    void numberParsing_data();
    void numberParsing();
};

void TestValueTables::frequencyAnchors_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("hz");
    // The raw entry counts tenths of a hertz up to step 118 and whole hertz from step 119 on: 990
    // stands for 99.0 Hz, and the next entry, 101, for 101 Hz.
    QTest::addColumn<uint>("integer");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 0 << 10.0 << 100u << "10.0";
    QTest::newRow("19.7") << 35 << 19.7 << 197u << "19.7";
    QTest::newRow("35.1") << 65 << 35.1 << 351u << "35.1";
    QTest::newRow("90.1") << 114 << 90.1 << 901u << "90.1";
    QTest::newRow("94.0") << 115 << 94.0 << 940u << "94.0";
    QTest::newRow("95.0") << 116 << 95.0 << 950u << "95.0";
    QTest::newRow("97.0") << 117 << 97.0 << 970u << "97.0";
    QTest::newRow("last tenths") << 118 << 99.0 << 990u << "99.0";
    QTest::newRow("first whole") << 119 << 101.0 << 101u << "101";
    QTest::newRow("1 kHz") << 238 << 1000.0 << 1000u << "1000";
    QTest::newRow("5500") << 327 << 5500.0 << 5500u << "5500";
    QTest::newRow("12100") << 367 << 12100.0 << 12100u << "12100";
    QTest::newRow("16 kHz") << 382 << 16000.0 << 16000u << "16000";
    QTest::newRow("last") << 394 << 20200.0 << 20200u << "20200";
}

void TestValueTables::frequencyAnchors()
{
    QFETCH(int, step);
    QFETCH(double, hz);
    QFETCH(uint, integer);
    QFETCH(QString, text);
    // The raw entry is compared first, so a wrong table number can be told from wrong scaling in
    // hertz().
    QCOMPARE(FrequencyTable::Integer[step], integer);
    QCOMPARE(FrequencyTable::hertz(step), hz);
    QCOMPARE(FrequencyTable::text(step), text);
}

// The scale is 1/36 octave rounded to three digits; any mistyped entry
// shows up as a step outside the six known exceptions.
void TestValueTables::frequencyFollowsRuleExceptNamedSteps()
{
    // The size is pinned on its own because the loop runs to Count and would not notice surplus
    // entries.
    QCOMPARE(int(FrequencyTable::Integer.size()), 395);
    QList<int> differing;
    for (int i = 0; i < FrequencyTable::Count; ++i) {
        // The exponent skips one value between steps 114 and 115. Step 114 gives -125/36 and 90.1
        // Hz, step 115 gives -123/36, and step 238 gives 0, which is exactly 1000 Hz.
        const double exact = 1000.0 * std::pow(2.0, (i - (i <= 114 ? 239 : 238)) / 36.0);
        // The unit is the place of the third significant digit: 0.1 for 90.1 Hz, 10 for 1000 Hz.
        // Step 327 works out at about 5549 Hz and rounds to 5550, but the table holds 5500, so it
        // counts as differing.
        const double unit = std::pow(10.0, std::floor(std::log10(exact)) - 2);
        const double rounded = std::floor(exact / unit + 0.5) * unit;
        if (std::fabs(rounded - FrequencyTable::hertz(i)) > 1e-6)
            differing.append(i);
    }
    // Comparing the whole list works both ways: a new deviation fails, and so does a named step
    // that starts to follow the rule.
    QCOMPARE(differing, (QList<int>{115, 116, 117, 118, 327, 367}));
}

void TestValueTables::frequencyLookup_data()
{
    QTest::addColumn<double>("hz");
    // The unclamped result may be 395, one past the last step, when no entry is high enough. It
    // must not be used as an index without a check, whereas the clamped result stops at 394.
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("clamped");
    QTest::newRow("0 Hz") << 0.0 << 0 << 0;
    QTest::newRow("below table") << -5.0 << 0 << 0;
    QTest::newRow("on entry") << 1000.0 << 238 << 238;
    QTest::newRow("between entries") << 1001.0 << 239 << 239;
    QTest::newRow("tenths entry") << 19.7 << 35 << 35;
    // 99.5 lies between step 118 (99.0) and step 119 (101), where the raw entries change their
    // unit, and the lookup still has to go up to 119.
    QTest::newRow("gap to whole hertz") << 99.5 << 119 << 119;
    QTest::newRow("last entry") << 20200.0 << 394 << 394;
    QTest::newRow("past last") << 20201.0 << 395 << 394;
}

void TestValueTables::frequencyLookup()
{
    QFETCH(double, hz);
    QFETCH(int, atLeast);
    QFETCH(int, clamped);
    QCOMPARE(FrequencyTable::stepAtLeast(hz), atLeast);
    QCOMPARE(FrequencyTable::stepFor(hz), clamped);
}

void TestValueTables::everyFrequencyTextReadsBack()
{
    for (int i = 0; i < FrequencyTable::Count; ++i) {
        // Text, parser and lookup are chained here. Lookups go up between entries, so a text that
        // read back above its entry would land on step i + 1.
        const auto hz = NumberText::parse(FrequencyTable::text(i));
        // QVERIFY leaves the test when it fails, so the dereference below is reached only with a
        // parsed value.
        QVERIFY(hz);
        QCOMPARE(FrequencyTable::stepAtLeast(*hz), i);
    }
}

void TestValueTables::outOfRangeStepsStayInTable()
{
    // Steps outside a table are clamped to its nearest end. The first bad steps are tried as well
    // as distant ones: 395 for frequency, 40 for bandwidth and 128 for attack are each one past
    // the last entry.
    QCOMPARE(FrequencyTable::hertz(395), 20200.0);
    QCOMPARE(FrequencyTable::hertz(-1), 10.0);
    QCOMPARE(FrequencyTable::text(1000), QStringLiteral("20200"));
    QCOMPARE(BandwidthTable::at(40), 3.595);
    QCOMPARE(AttackTable::at(128), 100.0);
    QCOMPARE(ReleaseTable::at(-3), 0.01);
}

// The model's default band steps, checked against this table.
void TestValueTables::bandDefaultsFallOnTheirFrequencies()
{
    // Each default step is the last table step not above its frequency.
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        // Channels differ in their number of bands, so only the first BandCountTable[ch] entries
        // of a row are compared.
        for (int b = 0; b < BandCountTable[ch]; ++b) {
            const double hz = BandFreqDefaults::Hertz[ch][b];
            // A frequency below the first entry leaves this at -1.
            int step = -1;
            // The table rises, so the last match in an upward scan is the highest step not above
            // hz. This rounds down where stepAtLeast() rounds up: 1001 Hz gives 238 here and 239
            // there.
            for (int s = 0; s <= FrequencyTable::LastStep; ++s)
                if (FrequencyTable::hertz(s) <= hz)
                    step = s;
            QCOMPARE(BandFreqDefaults::Steps[ch][b], step);
        }
    }
}

void TestValueTables::tableEnds_data()
{
    // The measured values are columns too, because each table is a separate object and the rows
    // can then share one test body.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("expectedFirst");
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("expectedLast");
    QTest::newRow("bandwidth") << int(BandwidthTable::Values.size()) << 40 << BandwidthTable::Values.front() << 0.011
                               << BandwidthTable::Values.back() << 3.595;
    // Q falls as bandwidth grows, so its first entry is the largest.
    QTest::newRow("q") << int(QFactorTable::Values.size()) << 40 << QFactorTable::Values.front() << 131.1538
                       << QFactorTable::Values.back() << 0.3136;
    QTest::newRow("attack") << int(AttackTable::Values.size()) << 128 << AttackTable::Values.front() << 0.1
                            << AttackTable::Values.back() << 100.0;
    QTest::newRow("release") << int(ReleaseTable::Values.size()) << 128 << ReleaseTable::Values.front() << 0.01
                             << ReleaseTable::Values.back() << 5.0;
}

void TestValueTables::tableEnds()
{
    QFETCH(int, count);
    QFETCH(int, expectedCount);
    QFETCH(double, first);
    QFETCH(double, expectedFirst);
    QFETCH(double, last);
    QFETCH(double, expectedLast);
    QCOMPARE(count, expectedCount);
    QCOMPARE(first, expectedFirst);
    QCOMPARE(last, expectedLast);
}

// "First entry at least x" lookups only give back the shown step when no
// two entries are equal and the list rises.
void TestValueTables::tablesRiseStrictly()
{
    // This goes through hertz() because the raw entries do not rise throughout: 990 is followed by
    // 101. The Q table is left out since it falls.
    for (int i = 1; i < FrequencyTable::Count; ++i)
        QVERIFY2(FrequencyTable::hertz(i - 1) < FrequencyTable::hertz(i), qPrintable(QString::number(i)));
    for (int i = 1; i < BandwidthTable::Count; ++i)
        QVERIFY(BandwidthTable::Values[i - 1] < BandwidthTable::Values[i]);
    for (int i = 1; i < AttackTable::Count; ++i)
        QVERIFY(AttackTable::Values[i - 1] < AttackTable::Values[i]);
    for (int i = 1; i < ReleaseTable::Count; ++i)
        QVERIFY(ReleaseTable::Values[i - 1] < ReleaseTable::Values[i]);
}

void TestValueTables::qFactorMatchesBandwidth()
{
    for (int i = 0; i < BandwidthTable::Count; ++i) {
        // Q is sqrt(2^N) / (2^N - 1) for a bandwidth of N octaves, rounded to four decimals. For N
        // = 1.414, 2^N is about 2.6647, its root 1.6324, and 1.6324 / 1.6647 gives 0.9806, the
        // entry at index 33.
        const double p = std::pow(2.0, BandwidthTable::Values[i]);
        const double q = std::round(std::sqrt(p) / (p - 1.0) * 10000.0) / 10000.0;
        // Both tables share one index, so changing a bandwidth entry means changing the Q entry at
        // the same place.
        QVERIFY2(std::fabs(q - QFactorTable::Values[i]) < 1e-9, qPrintable(QString::number(i)));
    }
    QCOMPARE(BandwidthTable::Values[33], 1.414);
    QCOMPARE(QFactorTable::Values[33], 0.9806);
}

void TestValueTables::tableLookups_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("clamped");
    // 0 bandwidth, 1 attack, 2 release
    QTest::newRow("bw on entry") << 0 << 0.37 << 22 << 22;
    QTest::newRow("bw between") << 0 << 0.38 << 23 << 23;
    // As with frequencies, a value above the table gives the entry count from stepAtLeast() and
    // the last index from stepFor(): 40 and 39.
    QTest::newRow("bw past end") << 0 << 5.0 << 40 << 39;
    QTest::newRow("bw zero") << 0 << 0.0 << 0 << 0;
    QTest::newRow("attack 65") << 1 << 2.12 << 65 << 65;
    QTest::newRow("attack 3") << 1 << 0.14 << 3 << 3;
    QTest::newRow("attack between") << 1 << 2.13 << 66 << 66;
    QTest::newRow("attack past end") << 1 << 150.0 << 128 << 127;
    QTest::newRow("release 106") << 2 << 1.8 << 106 << 106;
    QTest::newRow("release between") << 2 << 1.05 << 101 << 101;
    QTest::newRow("release past end") << 2 << 5.01 << 128 << 127;
}

void TestValueTables::tableLookups()
{
    QFETCH(int, table);
    QFETCH(double, x);
    QFETCH(int, atLeast);
    QFETCH(int, clamped);
    switch (table) {
    case 0:
        QCOMPARE(BandwidthTable::stepAtLeast(x), atLeast);
        QCOMPARE(BandwidthTable::stepFor(x), clamped);
        break;
    case 1:
        QCOMPARE(AttackTable::stepAtLeast(x), atLeast);
        QCOMPARE(AttackTable::stepFor(x), clamped);
        break;
    // Release, number 2, is handled by the default branch, so a further table needs its own case
    // above.
    default:
        QCOMPARE(ReleaseTable::stepAtLeast(x), atLeast);
        QCOMPARE(ReleaseTable::stepFor(x), clamped);
    }
}

void TestValueTables::tableTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each table prints a fixed number of decimals and keeps trailing zeros: three for bandwidth
    // and release, four for Q, two for attack. Thus 0.37 appears as 0.370.
    QTest::newRow("bw 0") << BandwidthTable::text(0) << "0.011";
    QTest::newRow("bw 22") << BandwidthTable::text(22) << "0.370";
    QTest::newRow("bw 39") << BandwidthTable::text(39) << "3.595";
    QTest::newRow("q 0") << QFactorTable::text(0) << "131.1538";
    QTest::newRow("attack 0") << AttackTable::text(0) << "0.10";
    QTest::newRow("attack 127") << AttackTable::text(127) << "100.00";
    QTest::newRow("release 0") << ReleaseTable::text(0) << "0.010";
    QTest::newRow("release 100") << ReleaseTable::text(100) << "1.000";
    QTest::newRow("release 127") << ReleaseTable::text(127) << "5.000";
}

void TestValueTables::tableTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestValueTables::eqGainSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("db");
    QTest::addColumn<QString>("text");
    // EQ gain moves in steps of 0.1 dB with 0 dB at step 150: (0 - 150) / 10 is -15.0 and (270 -
    // 150) / 10 is 12.0.
    QTest::newRow("floor") << 0 << -15.0 << "-15.0";
    QTest::newRow("just below zero") << 149 << -0.1 << "-0.1";
    QTest::newRow("zero") << 150 << 0.0 << "0.0";
    QTest::newRow("top") << 270 << 12.0 << "12.0";
}

void TestValueTables::eqGainSteps()
{
    QFETCH(int, step);
    QFETCH(double, db);
    QFETCH(QString, text);
    // QCOMPARE allows doubles a relative error only, so the row for step 150 needs exactly zero.
    QCOMPARE(GainSteps::eqDb(step), db);
    QCOMPARE(GainSteps::eqText(step), text);
    QCOMPARE(GainSteps::eqStep(db), step);
}

void TestValueTables::halfDbSteps_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("zero");
    QTest::addColumn<QString>("text");
    // Each gain has its own zero step, and the level is (value - zero) / 2. For the output, (92 -
    // 80) / 2 gives 6.0 and (0 - 80) / 2 gives -40.0.
    QTest::newRow("out floor") << 0 << GainSteps::OutGainZero << "-40.0";
    QTest::newRow("out zero") << 80 << GainSteps::OutGainZero << "0.0";
    QTest::newRow("out top") << 92 << GainSteps::OutGainZero << "6.0";
    QTest::newRow("ok half") << 59 << GainSteps::OkGainZero << "-0.5";
    QTest::newRow("mic top") << 60 << GainSteps::MicGainZero << "6.0";
    QTest::newRow("sub floor") << 0 << GainSteps::SubGainZero << "-20.0";
}

void TestValueTables::halfDbSteps()
{
    QFETCH(int, value);
    QFETCH(int, zero);
    QFETCH(QString, text);
    QCOMPARE(GainSteps::halfDbText(value, zero), text);
    // The way back starts from the text, so the half-dB digit must survive both printing and
    // parsing.
    QCOMPARE(GainSteps::halfDbStep(*NumberText::parse(text), zero), value);
}

void TestValueTables::numberParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "25" << true << 25.0;
    QTest::newRow("decimal point") << "-12.5" << true << -12.5;
    QTest::newRow("trailing point") << "2." << true << 2.0;
    // A comma is refused even under the German locale set at the start, and so are grouping
    // points, which that locale would accept.
    QTest::newRow("comma refused") << "12,5" << false << 0.0;
    QTest::newRow("grouping refused") << "1.000.000" << false << 0.0;
    QTest::newRow("exponent refused") << "1e3" << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestValueTables::numberParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto parsed = NumberText::parse(text);
    // Whether there is a result is settled first. Refused rows carry 0.0 as a filler that is not
    // compared.
    QCOMPARE(bool(parsed), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

// No application object is created, which is enough for tables and strings. The generated moc file
// is included below because the class with Q_OBJECT is defined in a source file.
QTEST_APPLESS_MAIN(TestValueTables)
#include "tst_ValueTables.moc"
