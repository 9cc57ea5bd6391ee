/*
 * Checks the text tables that LabelTables hands out for filter limits, percent steps, reverb names
 * and band captions. The tables are built once before the first check and the slots then only read
 * them, so the slots do not depend on each other's order. The row-driven slots for shapes and
 * entries name a table by an int, which tableFor turns into a reference; the others call the
 * accessors directly. Together they pin index ranges, chosen texts, empty results outside a range,
 * and accessors that share one table.
 */
#include "LabelTables.h"

#include <QSet>
#include <QtTest>

class TestLabelTables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot before the others, so the tables are built by the time a check reads
    // one.
    void initTestCase() { LabelTables::ensureBuilt(); }
    void shape_data();
    void shape();
    void entries_data();
    void entries();
    void bandCaptions_data();
    void bandCaptions();
    void reverbNamesAreDistinct();
    void missingEntriesAreEmpty();
    void otherNamesAreTheSameTables();
    void suffixedTexts();
};

// Some lists start at index 1, so an index is not the same as a position. In steps of 5, mic hp
// goes from 20 at 0 to 200 at 36, while music hp needs 37 for the same 200.
void TestLabelTables::shape_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("mic hp") << int(LabelTables::MicHighPass) << 0 << 36 << "20" << "200";
    QTest::newRow("mic lp") << int(LabelTables::MicLowPass) << 0 << 16 << "12.0" << "20.0";
    QTest::newRow("music hp") << int(LabelTables::MusicHighPass) << 1 << 37 << "20" << "200";
    QTest::newRow("music lp") << int(LabelTables::MusicLowPass) << 0 << 24 << "8.0" << "20.0";
    QTest::newRow("center hp") << int(LabelTables::CenterHighPass) << 1 << 57 << "20Hz" << "300Hz";
    QTest::newRow("center lp") << int(LabelTables::CenterLowPass) << 0 << 35 << "2.5KHz" << "20.0KHz";
    QTest::newRow("surround hp") << int(LabelTables::SurroundHighPass) << 1 << 191 << "50Hz" << "1000Hz";
    // The last entry is a word, not a frequency: the half steps from 8.0KHz end before it.
    QTest::newRow("surround lp") << int(LabelTables::SurroundLowPass) << 0 << 17 << "8.0KHz" << "关闭";
    // -1 stands for the percent list, -2 for the reverb names.
    QTest::newRow("percent") << -1 << 0 << 100 << "-50%" << "+50%";
    QTest::newRow("reverb") << -2 << 0 << 18 << "关" << "Gated Plate B";
}

// Turns the list number of a row into a table. The two negative codes must be caught before the
// cast, as they are made up here for tables with accessors of their own. The result is a
// reference, so the caller reads the shared table.
static const LabelTable& tableFor(int list)
{
    if (list == -1)
        return LabelTables::PercentLabels();
    if (list == -2)
        return LabelTables::ReverbTypeLabels();
    return LabelTables::filterList(LabelTables::FilterList(list));
}

void TestLabelTables::shape()
{
    QFETCH(int, list);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, firstText);
    QFETCH(QString, lastText);
    const LabelTable& t = tableFor(list);
    // A failed QCOMPARE leaves the slot at once, so a wrong bound is reported before the texts at
    // the bounds are looked up.
    QCOMPARE(t.firstIndex(), first);
    QCOMPARE(t.lastIndex(), last);
    QCOMPARE(t.at(first), firstText);
    QCOMPARE(t.at(last), lastText);
}

void TestLabelTables::entries_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // The capital Z belongs to the stored text and differs from the entry before it, so a table
    // filled by formula with "Hz" throughout would fail here and at surround 4.
    QTest::newRow("center 10 spelled") << int(LabelTables::CenterHighPass) << 10 << "65HZ";
    QTest::newRow("center 9") << int(LabelTables::CenterHighPass) << 9 << "60Hz";
    // Center high pass is 20 + 5 * (index - 1), so 38 gives 205.
    QTest::newRow("center 38") << int(LabelTables::CenterHighPass) << 38 << "205Hz";
    QTest::newRow("center 39") << int(LabelTables::CenterHighPass) << 39 << "210Hz";
    QTest::newRow("center 40") << int(LabelTables::CenterHighPass) << 40 << "215Hz";
    QTest::newRow("surround 4 spelled") << int(LabelTables::SurroundHighPass) << 4 << "65HZ";
    QTest::newRow("surround 33") << int(LabelTables::SurroundHighPass) << 33 << "210Hz";
    QTest::newRow("surround lp 16") << int(LabelTables::SurroundLowPass) << 16 << "16.0KHz";
    QTest::newRow("center lp 15") << int(LabelTables::CenterLowPass) << 15 << "10.0KHz";
    QTest::newRow("music lp 5") << int(LabelTables::MusicLowPass) << 5 << "10.5";
    QTest::newRow("mic hp 1") << int(LabelTables::MicHighPass) << 1 << "25";
    // Percent texts are index - 50, with a plus sign above zero and no sign at zero.
    QTest::newRow("percent 0") << -1 << 50 << "0%";
    QTest::newRow("percent -1") << -1 << 49 << "-1%";
    QTest::newRow("percent +1") << -1 << 51 << "+1%";
    QTest::newRow("reverb 7 blank") << -2 << 7 << "小厅 B";
    QTest::newRow("reverb 10") << -2 << 10 << "Short Plate";
}

void TestLabelTables::entries()
{
    QFETCH(int, list);
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(tableFor(list).at(index), text);
}

// Channels 0 to 5 each give ten captions. Where a channel has fewer different ones, its last
// caption fills the rest: sub has 55, 80 and 120, and 120 takes places 2 to 9.
void TestLabelTables::bandCaptions_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("mic") << 0 << QStringList{"25", "50", "100", "200", "400", "800", "1.6K", "3.2K", "6.4K", "12K"};
    QTest::newRow("music") << 1 << QStringList{"76", "152", "640", "1.5K", "4K", "10K", "16K", "16K", "16K", "16K"};
    QTest::newRow("sub") << 2 << QStringList{"55", "80", "120", "120", "120", "120", "120", "120", "120", "120"};
    QTest::newRow("centre") << 3 << QStringList{"101", "1K", "10K", "10K", "10K", "10K", "10K", "10K", "10K", "10K"};
    QTest::newRow("surround") << 4 << QStringList{"101", "1K", "10K", "10K", "10K", "10K", "10K", "10K", "10K", "10K"};
    QTest::newRow("main") << 5 << QStringList{"101", "330", "1K", "3.3K", "10K", "10K", "10K", "10K", "10K", "10K"};
}

void TestLabelTables::bandCaptions()
{
    QFETCH(int, channel);
    QFETCH(QStringList, captions);
    QCOMPARE(LabelTables::BandLabels(channel).texts(), captions);
}

// A shown name can be turned back into its index only while no two names are alike. The set drops
// duplicates, so its size falls below 19 if two match.
void TestLabelTables::reverbNamesAreDistinct()
{
    const QStringList names = LabelTables::ReverbTypeLabels().texts();
    QCOMPARE(names.size(), 19);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 19);
}

void TestLabelTables::missingEntriesAreEmpty()
{
    // This list starts at 1, so index 0 lies before its first entry.
    QVERIFY(LabelTables::MusicHighPassLabels().at(0).isEmpty());
    QVERIFY(LabelTables::SurroundHighPassLabels().at(192).isEmpty());
    QVERIFY(LabelTables::PercentLabels().at(101).isEmpty());
    QVERIFY(LabelTables::PercentLabels().at(-1).isEmpty());
    // An unknown channel gives a table with no entries, so callers can still use the result.
    QCOMPARE(LabelTables::BandLabels(6).size(), 0);
    QCOMPARE(LabelTables::BandLabels(-1).size(), 0);
}

// Compares addresses, not texts: a second table with equal content would fail. The accessors must
// go on returning references to one shared object.
void TestLabelTables::otherNamesAreTheSameTables()
{
    QCOMPARE(&LabelTables::PercentStepLabels(), &LabelTables::PercentLabels());
    QCOMPARE(&LabelTables::GeqBandLabels(1), &LabelTables::BandLabels(1));
    QCOMPARE(&LabelTables::MusicLowCutLabels(), &LabelTables::MusicHighPassLabels());
    QCOMPARE(&LabelTables::CentreLowCutLabels(), &LabelTables::CenterHighPassLabels());
    QCOMPARE(&LabelTables::CentreHighCutLabels(), &LabelTables::CenterLowPassLabels());
    QCOMPARE(&LabelTables::SurroundLowCutLabels(), &LabelTables::SurroundHighPassLabels());
    QCOMPARE(&LabelTables::SurroundHighCutLabels(), &LabelTables::SurroundLowPassLabels());
}

// The suffix is appended to the stored text as it stands, so "16K" plus "Hz" gives "16KHz".
void TestLabelTables::suffixedTexts()
{
    const QStringList hp = LabelTables::MicHighPassLabels().texts(QStringLiteral("Hz"));
    QCOMPARE(hp.size(), 37);
    QCOMPARE(hp.first(), QStringLiteral("20Hz"));
    QCOMPARE(hp.last(), QStringLiteral("200Hz"));
    QCOMPARE(LabelTables::BandLabels(1).texts(QStringLiteral("Hz")).at(9), QStringLiteral("16KHz"));
}

// The checks use no widgets or event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestLabelTables)
#include "tst_LabelTables.moc"
