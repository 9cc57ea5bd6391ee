/*
 * Pins down the values CLocalDevice holds: its defaults, the limits its setters apply, which of
 * two record sets it reads, how it treats bad indexes and which refreshes it sends. Tests with
 * many cases take rows from their _data slot, pick an operation or getter by name from a map, and
 * run it on a fresh model. Refreshes are seen through a listener that is registered before the
 * operation and removed before it is destroyed. A second kind of listener reads the model from
 * another thread during a refresh, to show that the model's lock is free at that moment.
 */
#include "RecordingListener.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "CLocalDevice.h"
#include "ProgramImage.h"
#include "RefreshCode.h"
#include "ShownLanguage.h"
#include "StatusRecord.h"

#include <QtTest>

#include <climits>
#include <functional>
#include <map>

namespace {
using Getter = std::function<int(CLocalDevice &, int ch, int band)>;

// Gives each getter one common signature, so that a data row can name it as text; the getters that
// work per channel ignore the band. The table is built on the first call and shared by all later
// rows. It is looked up with at(), so a misspelt name throws instead of passing unnoticed.
const std::map<QString, Getter> &getters()
{
    static const std::map<QString, Getter> table = {
        {"level", [](CLocalDevice &d, int ch, int) { return int(d.outChLevel(ch)); }},
        {"settingA", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingA(ch)); }},
        {"settingB", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingB(ch)); }},
        {"settingC", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingC(ch)); }},
        {"settingD", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingD(ch)); }},
        {"settingE", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingE(ch)); }},
        {"settingF", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingF(ch)); }},
        {"settingG", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingG(ch)); }},
        {"settingH", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingH(ch)); }},
        {"settingI", [](CLocalDevice &d, int ch, int) { return int(d.outChSettingI(ch)); }},
        {"highPassFreq", [](CLocalDevice &d, int ch, int) { return d.highPassFreq(ch); }},
        {"highPassType", [](CLocalDevice &d, int ch, int) { return d.highPassType(ch); }},
        {"lowPassFreq", [](CLocalDevice &d, int ch, int) { return d.lowPassFreq(ch); }},
        {"lowPassType", [](CLocalDevice &d, int ch, int) { return d.lowPassType(ch); }},
        {"eqMode", [](CLocalDevice &d, int ch, int) { return int(d.eqMode(ch)); }},
        {"eqBypass", [](CLocalDevice &d, int ch, int) { return int(d.eqBypass(ch)); }},
        {"peqFreq", [](CLocalDevice &d, int ch, int b) { return d.peqFreq(ch, b); }},
        {"peqGain", [](CLocalDevice &d, int ch, int b) { return d.peqGain(ch, b); }},
        {"peqQ", [](CLocalDevice &d, int ch, int b) { return int(d.peqQ(ch, b)); }},
        {"peqType", [](CLocalDevice &d, int ch, int b) { return int(d.peqType(ch, b)); }},
        {"peqBypass", [](CLocalDevice &d, int ch, int b) { return int(d.peqBypass(ch, b)); }},
        {"geqGain", [](CLocalDevice &d, int ch, int b) { return d.geqGain(ch, b); }},
    };
    return table;
}

// A braced list cannot stand as the right operand of <<, so the data rows pass theirs through this
// function. An empty list gives an empty vector, which means that no refresh is expected.
QVector<RecordingListener::Call> calls(std::initializer_list<RecordingListener::Call> list)
{
    return QVector<RecordingListener::Call>(list);
}

// Puts the frequency in the low 16 bits and the gain above them: 200 and 180 give 180 * 65536 +
// 200 = 11796680. Nothing is masked, so test values beyond the table, such as 500, reach the model
// as they are.
int packFreqGain(int freq, int gain)
{
    return freq | (gain << 16);
}

// Puts Q in the low byte and the type byte above it: Q 5 with 0x13 gives 0x1305. Bit 4 of the type
// byte is the bypass for the setters that read one.
int packQType(int q, int typeByte)
{
    return q | (typeByte << 8);
}
}

// The class has no fields: what a test needs is local to it, so the slots can run singly or in
// another order. A slot whose name ends in _data runs before its namesake and supplies its rows.
class TestModelValues : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void danceSetStartsFromDefaultBands();
    void systemDefaults();
    void shownLanguageAsksOnFirstLookAndOnChange();
    void peqRules_data();
    void peqRules();
    void refreshes_data();
    void refreshes();
    void danceRecords_data();
    void danceRecords();
    void danceSwitchKeepsNormalValues();
    void statusBytes_data();
    void statusBytes();
    void clampedIndexes();
    void badIndexesStayInside();
    void linkedChannels_data();
    void linkedChannels();
    void mirroredSetters();
    void flagsAndCounters();
    void tablesCopyOut();
    void imageGivesEachSetItsOwnValues();
    void broadcastsRunWithoutTheModelLock();
};

void TestModelValues::defaults_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("expected");

    // The row name carries getter, channel and band, so a failure tells which default is wrong
    // without looking at the values.
    const auto row = [](const char *getter, int ch, int band, int expected) {
        QTest::addRow("%s ch%d b%d", getter, ch, band) << QString(getter) << ch << band << expected;
    };
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        // Two outputs differ from the rest: the centre has its high pass at 0 instead of 35, and
        // the sub has filter types 8 and 7 where the others answer 1 and 0.
        const bool centre = ch == ChannelIndex::Centre;
        const bool sub = ch == ChannelIndex::Sub;
        row("level", ch, 0, 80);
        row("settingA", ch, 0, 30);
        row("settingB", ch, 0, 11);
        row("settingC", ch, 0, 0);
        row("settingD", ch, 0, 11);
        row("settingE", ch, 0, 0);
        row("settingF", ch, 0, 0);
        row("settingG", ch, 0, 0);
        row("settingH", ch, 0, 0);
        row("settingI", ch, 0, 0);
        row("highPassFreq", ch, 0, centre ? 0 : 35);
        // Only the sub reports its stored filter types.
        row("highPassType", ch, 0, sub ? 8 : 1);
        row("lowPassFreq", ch, 0, 394);
        row("lowPassType", ch, 0, sub ? 7 : 0);
        row("eqMode", ch, 0, 0);
        row("eqBypass", ch, 0, 0);
        // Only bands within the channel's own count take their frequency and Q from the default
        // tables; gains start at 150, types and bypasses at 0.
        for (int b = 0; b < BandCountTable[ch]; ++b) {
            row("peqFreq", ch, b, BandFreqDefaults::Steps[ch][b]);
            row("peqQ", ch, b, BandFreqDefaults::QSteps[ch]);
            row("peqGain", ch, b, 150);
            row("geqGain", ch, b, 150);
            row("peqType", ch, b, 0);
            row("peqBypass", ch, b, 0);
        }
        // Bands past the channel's count keep the plain channel defaults.
        row("peqFreq", ch, 14, 238);
        row("peqQ", ch, 14, 10);
        row("peqGain", ch, 14, 150);
    }
    // The rows above take their expected numbers from the tables, so a wrong table entry could
    // pass there. These spell the numbers out: the first band of channel 0 must be 47 both by the
    // table and by this row.
    row("peqFreq", 0, 0, 47);
    row("peqQ", 0, 0, 32);
    row("peqQ", 5, 4, 34);
    row("peqFreq", 1, 6, 382);
    row("peqFreq", 2, 2, 128);
}

void TestModelValues::defaults()
{
    QFETCH(QString, getter);
    QFETCH(int, ch);
    QFETCH(int, band);
    QFETCH(int, expected);
    // Nothing is set before the getter runs, so the row sees the state the constructor leaves.
    CLocalDevice model;
    QCOMPARE(getters().at(getter)(model, ch, band), expected);
}

void TestModelValues::danceSetStartsFromDefaultBands()
{
    CLocalDevice model;
    // From here on the getters of these three channels read their second record, which nothing has
    // written yet. It must therefore have been filled with the same defaults as the normal one.
    model.setDanceMode(true);
    for (int ch : {ChannelIndex::Sub, ChannelIndex::Centre, ChannelIndex::Main}) {
        for (int b = 0; b < BandCountTable[ch]; ++b) {
            QCOMPARE(model.peqFreq(ch, b), BandFreqDefaults::Steps[ch][b]);
            QCOMPARE(int(model.peqQ(ch, b)), BandFreqDefaults::QSteps[ch]);
            QCOMPARE(model.geqGain(ch, b), 150);
        }
        QCOMPARE(int(model.outChLevel(ch)), 80);
    }
    // The sub reports its stored type in this set as well, not the 1 that the other outputs
    // answer.
    QCOMPARE(model.highPassType(ChannelIndex::Sub), 8);
}

void TestModelValues::systemDefaults()
{
    CLocalDevice model;
    QCOMPARE(int(model.deviceId()), 1);
    QCOMPARE(int(model.systemFlag3()), 1);
    QCOMPARE(int(model.isOnline()), 0);
    QCOMPARE(int(model.currentChannel()), 0);
    QCOMPARE(int(model.language()), 23);
    QCOMPARE(int(model.miscByte0()), 0);
    for (unsigned char v : {model.miscByte1(), model.miscByte2(), model.miscByte3(), model.miscByte4(),
                            model.miscByte5(), model.miscByte6()})
        QCOMPARE(int(v), 60);
    // Program 0 counts as used from the start although nothing was stored in it, while 1 to 17 do
    // not.
    QVERIFY(model.isProgramUsed(0));
    for (int prog = 1; prog < 18; ++prog)
        QVERIFY(!model.isProgramUsed(prog));

    unsigned char name[16];
    model.programName(0, name);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(name), 16), QByteArray(16, ' '));
    // Blanks fill entries 0 to 39 over bytes 0 to 19. The next byte and the next entry are still
    // valid places but start at 0, so these four reads mark both edges of the filled block.
    QCOMPARE(int(model.programEntryByte(0, 0)), 0x20);
    QCOMPARE(int(model.programEntryByte(39, 19)), 0x20);
    QCOMPARE(int(model.programEntryByte(39, 20)), 0);
    QCOMPARE(int(model.programEntryByte(40, 0)), 0);

    unsigned char chunk[64];
    // Program 57 and chunk 7 are the last full chunk of the 58 program copies, so this shows that
    // the blanks reach to the end of them.
    model.programChunk(57, 7, chunk);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(chunk), 64), QByteArray(64, ' '));
    unsigned char status[StatusRecord::Size];
    model.statusRecord(status);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(status), StatusRecord::Size),
             QByteArray(StatusRecord::Size, '\0'));
}

// Every code a page may first see asks for its texts, English's 0 too; the
// same code again does not, another one does.
void TestModelValues::shownLanguageAsksOnFirstLookAndOnChange()
{
    // Zero is among the first codes because a remembered code that merely started at 0 would take
    // it for already shown.
    for (const std::uint8_t first : {std::uint8_t(0), std::uint8_t(1), CLocalDevice::LanguageCode}) {
        ShownLanguage shown;
        QVERIFY(shown.changed(first));
        QVERIFY(!shown.changed(first));
        const std::uint8_t other = first == 0 ? 1 : 0;
        QVERIFY(shown.changed(other));
        QVERIFY(!shown.changed(other));
        // Going back to the first code counts as a change again: only the last code is remembered,
        // not the set of codes seen.
        QVERIFY(shown.changed(first));
    }
}

// Each row prepares one band (frequency, gain, Q 10, type byte) and applies
// one operation to it.
void TestModelValues::peqRules_data()
{
    // The columns up to a2 are input: the band is prepared with the pre values, then op runs with
    // a1 and, where it takes one, a2. The columns from freq on are the state expected afterwards,
    // and they include values the operation must leave alone.
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("limit"); // setup bytes 28 and 29
    QTest::addColumn<int>("preFreq");
    QTest::addColumn<int>("preGain");
    QTest::addColumn<int>("preType");
    QTest::addColumn<int>("a1");
    QTest::addColumn<int>("a2");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bypass");
    QTest::addColumn<int>("geq");

    //                                 op        ch b lim  freq gain type  a1    a2    freq gain  q  type byp geq
    QTest::newRow("freq peaking beyond table") << "freq" << 0 << 0 << 60 << 100 << 150 << 0 << 500 << 0 << 394 << 150 << 10 << 0 << 0 << 150;
    // Without a shelf or cut type the frequency is held between 0 and 394. The type narrows that
    // range in the rows that follow.
    QTest::newRow("freq negative") << "freq" << 0 << 0 << 60 << 100 << 150 << 0 << -5 << 0 << 0 << 150 << 10 << 0 << 0 << 150;
    // A low shelf has an upper bound: 390 becomes 382 on the microphone, and in the next row 300
    // becomes 238 on the sub.
    QTest::newRow("freq low shelf") << "freq" << 0 << 0 << 60 << 100 << 150 << 1 << 390 << 0 << 382 << 150 << 10 << 1 << 0 << 150;
    QTest::newRow("freq sub low shelf") << "freq" << 2 << 0 << 60 << 100 << 150 << 1 << 300 << 0 << 238 << 150 << 10 << 1 << 0 << 150;
    // A high shelf has a lower bound: 10 becomes 65 on the microphone, while on the sub 100
    // becomes 238.
    QTest::newRow("freq high shelf") << "freq" << 0 << 0 << 60 << 100 << 150 << 2 << 10 << 0 << 65 << 150 << 10 << 2 << 0 << 150;
    QTest::newRow("freq sub high shelf") << "freq" << 2 << 0 << 60 << 300 << 150 << 2 << 100 << 0 << 238 << 150 << 10 << 2 << 0 << 150;
    // For type 3 the lower bound is 367, so 100 is raised to it.
    QTest::newRow("freq high cut") << "freq" << 0 << 0 << 60 << 100 << 150 << 3 << 100 << 0 << 367 << 150 << 10 << 3 << 0 << 150;
    // Changing to type 0, 1 or 2 puts the gain back to 150, here from 200, so the order matters to
    // a caller: a gain set before the type is lost.
    QTest::newRow("type peaking resets gain") << "type" << 0 << 0 << 60 << 300 << 200 << 1 << 0 << 0 << 300 << 150 << 10 << 0 << 0 << 150;
    // A change of type moves the frequency by a bound of its own: 300 drops to 238 here, although
    // setPeqFreq accepts up to 382 for the same type and channel. A frequency already below 238
    // stays, as the next row shows.
    QTest::newRow("type low shelf lowers") << "type" << 0 << 0 << 60 << 300 << 200 << 0 << 1 << 0 << 238 << 150 << 10 << 1 << 0 << 150;
    QTest::newRow("type low shelf keeps low") << "type" << 0 << 0 << 60 << 100 << 200 << 0 << 1 << 0 << 100 << 150 << 10 << 1 << 0 << 150;
    // The mirror case: a high shelf lifts 100 to 238 and leaves 300 where it is.
    QTest::newRow("type high shelf raises") << "type" << 0 << 0 << 60 << 100 << 200 << 0 << 2 << 0 << 238 << 150 << 10 << 2 << 0 << 150;
    QTest::newRow("type high shelf keeps high") << "type" << 0 << 0 << 60 << 300 << 200 << 0 << 2 << 0 << 300 << 150 << 10 << 2 << 0 << 150;
    // Type 3 keeps the gain of 200 and moves the frequency up from 238 to 382, which is above the
    // 367 that setPeqFreq allows for it.
    QTest::newRow("type high cut at 1 kHz") << "type" << 0 << 0 << 60 << 238 << 200 << 0 << 3 << 0 << 382 << 200 << 10 << 3 << 0 << 150;
    // A type without a rule of its own is stored as given, with frequency and gain unchanged.
    QTest::newRow("type other only stored") << "type" << 0 << 0 << 60 << 238 << 200 << 0 << 7 << 0 << 238 << 200 << 10 << 7 << 0 << 150;
    QTest::newRow("gain above 270") << "gain" << 0 << 0 << 60 << 100 << 150 << 0 << 300 << 0 << 100 << 270 << 10 << 0 << 0 << 150;
    // A nonzero last argument sends the gain to the GEQ: 300 is cut to 270 there and the PEQ gain
    // stays at 150.
    QTest::newRow("gain into geq") << "gain" << 0 << 0 << 60 << 100 << 150 << 0 << 300 << 1 << 100 << 150 << 10 << 0 << 0 << 270;
    // With the setup limit at 0 the microphone's gain stops at 210; with 60, in the next row, the
    // full 270 is allowed.
    QTest::newRow("mic gain limited by setup 0") << "gain" << 0 << 0 << 0 << 100 << 150 << 0 << 270 << 0 << 100 << 210 << 10 << 0 << 0 << 150;
    QTest::newRow("mic gain limit 60 allows 270") << "gain" << 0 << 0 << 60 << 100 << 150 << 0 << 270 << 0 << 100 << 270 << 10 << 0 << 0 << 150;
    QTest::newRow("music gain limited") << "gain" << 1 << 6 << 0 << 100 << 150 << 0 << 250 << 0 << 100 << 210 << 10 << 0 << 0 << 150;
    // The limit holds for music band 6 in the row above but not for band 7. The GEQ value expected
    // here is 0, since this band does not start at 150 as band 6 does.
    QTest::newRow("music band 7 never limited") << "gain" << 1 << 7 << 0 << 100 << 150 << 0 << 250 << 0 << 100 << 250 << 10 << 0 << 0 << 0;
    QTest::newRow("sub gain not limited") << "gain" << 2 << 0 << 0 << 100 << 150 << 0 << 250 << 0 << 100 << 250 << 10 << 0 << 0 << 150;
    // The GEQ setter obeys the same limit as the PEQ one: 260 is stored as 210.
    QTest::newRow("geq notify limited") << "geqNotify" << 0 << 3 << 0 << 100 << 150 << 0 << 260 << 0 << 100 << 150 << 10 << 0 << 0 << 210;
    // The prepared low shelf type stays in force and bounds the new frequency: 300 becomes 238 on
    // the sub.
    QTest::newRow("band keeps gain, limits freq") << "band" << 2 << 1 << 0 << 100 << 150 << 1 << 300 << 250 << 238 << 250 << 10 << 1 << 0 << 150;
    // Q 45 is cut to 39, the highest value stored, while the frequency, gain and type in the same
    // call go in as given.
    QTest::newRow("packed Q 45") << "packed" << 3 << 0 << 60 << 100 << 150 << 0 << packFreqGain(200, 180) << packQType(45, 2) << 200 << 180 << 39 << 2 << 0 << 150;
    // This setter does not know the bypass bit: it takes 0x13 as an invalid type and stores 0 with
    // the bypass off. The bypass variant two rows down splits the same byte into type 3 and bypass
    // 1.
    QTest::newRow("packed type 0x13") << "packed" << 3 << 0 << 60 << 100 << 150 << 0 << packFreqGain(200, 180) << packQType(5, 0x13) << 200 << 180 << 5 << 0 << 0 << 150;
    QTest::newRow("packed clamps") << "packed" << 3 << 0 << 60 << 100 << 150 << 0 << packFreqGain(500, 400) << packQType(5, 1) << 394 << 270 << 5 << 1 << 0 << 150;
    QTest::newRow("packed bypass 0x13") << "packedBypass" << 3 << 0 << 60 << 100 << 150 << 0 << packFreqGain(200, 180) << packQType(5, 0x13) << 200 << 180 << 5 << 3 << 1 << 150;
    // The two packed setters also differ in the limit: this one cuts 260 to 210, and the plain one
    // in the next row stores 260.
    QTest::newRow("packed bypass limited") << "packedBypass" << 0 << 0 << 0 << 100 << 150 << 0 << packFreqGain(200, 260) << packQType(5, 0) << 200 << 210 << 5 << 0 << 0 << 150;
    QTest::newRow("packed never limited") << "packed" << 0 << 0 << 0 << 100 << 150 << 0 << packFreqGain(200, 260) << packQType(5, 0) << 200 << 260 << 5 << 0 << 0 << 150;
    QTest::newRow("Q above table") << "q" << 0 << 0 << 60 << 100 << 150 << 0 << 50 << 0 << 100 << 150 << 39 << 0 << 0 << 150;
    QTest::newRow("bypass") << "bypass" << 0 << 0 << 60 << 100 << 150 << 0 << 1 << 0 << 100 << 150 << 10 << 0 << 1 << 150;
}

void TestModelValues::peqRules()
{
    QFETCH(QString, op);
    QFETCH(int, ch);
    QFETCH(int, band);
    QFETCH(int, limit);
    QFETCH(int, preFreq);
    QFETCH(int, preGain);
    QFETCH(int, preType);
    QFETCH(int, a1);
    QFETCH(int, a2);

    CLocalDevice model;
    // The limits are opened for the preparation, because setPeqBandPackedBypass obeys them too and
    // could cut the starting gain. The limit of the row is set only after the band is in place.
    model.setSetupByteChecked(28, 60);
    model.setSetupByteChecked(29, 60);
    model.setPeqBandPackedBypass(ch, band, packFreqGain(preFreq, preGain), packQType(10, preType));
    // Both bytes get the same limit, so a row need not say which of them governs its channel.
    model.setSetupByteChecked(28, limit);
    model.setSetupByteChecked(29, limit);

    // The lambdas refer to the model and the fetched arguments, so nothing happens until the one
    // named by the row is called. Narrower parameters are cast here, since all rows carry plain
    // ints.
    const std::map<QString, std::function<void()>> ops = {
        {"freq", [&] { model.setPeqFreq(ch, band, a1); }},
        {"type", [&] { model.setPeqType(ch, band, std::uint8_t(a1)); }},
        {"gain", [&] { model.setPeqGain(ch, band, a1, std::uint8_t(a2)); }},
        {"geqNotify", [&] { model.setGeqGainNotify(ch, band, a1); }},
        {"band", [&] { model.setPeqBand(ch, band, a1, a2, 10); }},
        {"packed", [&] { model.setPeqBandPacked(ch, band, a1, a2); }},
        {"packedBypass", [&] { model.setPeqBandPackedBypass(ch, band, a1, a2); }},
        {"q", [&] { model.setPeqQ(ch, band, std::uint8_t(a1)); }},
        {"bypass", [&] { model.setPeqBypass(ch, band, std::uint8_t(a1)); }},
    };
    ops.at(op)();

    // QTEST compares with the column of that name in the current row. All six values are checked
    // after every operation, which also catches a setter that changes a neighbouring value.
    QTEST(model.peqFreq(ch, band), "freq");
    QTEST(model.peqGain(ch, band), "gain");
    QTEST(int(model.peqQ(ch, band)), "q");
    QTEST(int(model.peqType(ch, band)), "type");
    QTEST(int(model.peqBypass(ch, band)), "bypass");
    QTEST(model.geqGain(ch, band), "geq");

    // The band as the proxy sends it matches what is stored.
    const PeqBandBytes bytes = model.peqBandRecord(ch, band);
    QCOMPARE(bytes.frequency(), model.peqFreq(ch, band));
    QCOMPARE(bytes.gain(), model.peqGain(ch, band));
    QCOMPARE(bytes.bypass(), model.peqBypass(ch, band) != 0);
}

void TestModelValues::refreshes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QVector<RecordingListener::Call>>("expected");

    // The short names keep the rows readable. In a call the first number is the refresh code; the
    // second is the channel for the filter and channel codes, and 0 for the band code.
    const int hp = RefreshCode::HighPassFreq, hpType = RefreshCode::HighPassType;
    const int lp = RefreshCode::LowPassFreq, lpType = RefreshCode::LowPassType;
    const int curve = RefreshCode::CurveData, bandData = RefreshCode::BandData;
    const int channel = RefreshCode::CurrentChannel;
    QTest::newRow("setHighPassFreq") << "setHighPassFreq" << calls({{hp, 2, 0}});
    // Setting a filter type announces the curve as well, after the type itself. The order counts,
    // as the recorded lists are compared element by element.
    QTest::newRow("setHighPassType") << "setHighPassType" << calls({{hpType, 2, 0}, {curve, 2, 0}});
    QTest::newRow("setLowPassFreq") << "setLowPassFreq" << calls({{lp, 2, 0}});
    QTest::newRow("setLowPassType") << "setLowPassType" << calls({{lpType, 2, 0}, {curve, 2, 0}});
    // The setter families differ only in what they announce here: the quiet ones send nothing, and
    // the local type setter leaves out the curve refresh that the plain one sends.
    QTest::newRow("setHighPassFreqQuiet") << "setHighPassFreqQuiet" << calls({});
    QTest::newRow("setHighPassTypeQuiet") << "setHighPassTypeQuiet" << calls({});
    QTest::newRow("setLowPassFreqLocal") << "setLowPassFreqLocal" << calls({{lp, 2, 0}});
    QTest::newRow("setLowPassTypeLocal") << "setLowPassTypeLocal" << calls({{lpType, 2, 0}});
    QTest::newRow("setPeqFreq") << "setPeqFreq" << calls({});
    QTest::newRow("setPeqGain") << "setPeqGain" << calls({});
    QTest::newRow("setGeqGain") << "setGeqGain" << calls({});
    QTest::newRow("setGeqGainNotify") << "setGeqGainNotify" << calls({{bandData, 0, 0}});
    // Silent only because no link is active; mirroredSetters covers the linked case, where the
    // same setter announces the band.
    QTest::newRow("setPeqQ unlinked") << "setPeqQ" << calls({});
    QTest::newRow("setPeqType") << "setPeqType" << calls({{bandData, 0, 0}});
    QTest::newRow("setPeqBypass") << "setPeqBypass" << calls({});
    QTest::newRow("setPeqBand") << "setPeqBand" << calls({});
    QTest::newRow("setPeqBandPacked") << "setPeqBandPacked" << calls({});
    QTest::newRow("setPeqBandPackedBypass") << "setPeqBandPackedBypass" << calls({{bandData, 0, 0}});
    QTest::newRow("setPeqBandBothSets") << "setPeqBandBothSets" << calls({{bandData, 0, 0}});
    QTest::newRow("resetPeq") << "resetPeq" << calls({{channel, 3, 0}});
    QTest::newRow("setCurrentChannel") << "setCurrentChannel" << calls({{channel, 4, 0}});
    QTest::newRow("setSelectedBand") << "setSelectedBand" << calls({{bandData, 0, 0}});
    QTest::newRow("setSetupByteChecked") << "setSetupByteChecked" << calls({});
    QTest::newRow("setEqSwitch") << "setEqSwitch" << calls({});
    // One refresh for each output channel, in ascending order, and none for single bands or
    // filters.
    QTest::newRow("resetDefaults") << "resetDefaults"
                                   << calls({{channel, 0, 0}, {channel, 1, 0}, {channel, 2, 0},
                                             {channel, 3, 0}, {channel, 4, 0}, {channel, 5, 0}});
    // A rejected index must not cause a refresh either: the pages would redraw for a change that
    // never took place.
    QTest::newRow("bad channel") << "badChannel" << calls({});
    QTest::newRow("bad band") << "badBand" << calls({});
}

void TestModelValues::refreshes()
{
    QFETCH(QString, op);
    QFETCH(QVector<RecordingListener::Call>, expected);
    CLocalDevice model;
    RecordingListener listener;
    // Registered only after the model is built, so nothing from its construction can appear in the
    // list.
    model.addDispWidget(&listener);

    const std::map<QString, std::function<void()>> ops = {
        {"setHighPassFreq", [&] { model.setHighPassFreq(2, 100); }},
        {"setHighPassType", [&] { model.setHighPassType(2, 3); }},
        {"setLowPassFreq", [&] { model.setLowPassFreq(2, 100); }},
        {"setLowPassType", [&] { model.setLowPassType(2, 3); }},
        {"setHighPassFreqQuiet", [&] { model.setHighPassFreqQuiet(2, 100); }},
        {"setHighPassTypeQuiet", [&] { model.setHighPassTypeQuiet(2, 3); }},
        {"setLowPassFreqLocal", [&] { model.setLowPassFreqLocal(2, 100); }},
        {"setLowPassTypeLocal", [&] { model.setLowPassTypeLocal(2, 3); }},
        {"setPeqFreq", [&] { model.setPeqFreq(2, 0, 100); }},
        {"setPeqGain", [&] { model.setPeqGain(2, 0, 100, 0); }},
        {"setGeqGain", [&] { model.setGeqGain(2, 0, 100); }},
        {"setGeqGainNotify", [&] { model.setGeqGainNotify(2, 0, 100); }},
        {"setPeqQ", [&] { model.setPeqQ(2, 0, 5); }},
        {"setPeqType", [&] { model.setPeqType(2, 0, 1); }},
        {"setPeqBypass", [&] { model.setPeqBypass(2, 0, 1); }},
        {"setPeqBand", [&] { model.setPeqBand(2, 0, 100, 160, 5); }},
        {"setPeqBandPacked", [&] { model.setPeqBandPacked(2, 0, packFreqGain(100, 160), 5); }},
        {"setPeqBandPackedBypass", [&] { model.setPeqBandPackedBypass(2, 0, packFreqGain(100, 160), 5); }},
        {"setPeqBandBothSets", [&] { model.setPeqBandBothSets(2, 0, 100, 5, 100, 5); }},
        {"resetPeq", [&] { model.resetPeq(3); }},
        {"setCurrentChannel", [&] { model.setCurrentChannel(4); }},
        {"setSelectedBand", [&] { model.setSelectedBand(3); }},
        {"setSetupByteChecked", [&] { model.setSetupByteChecked(28, 10); }},
        {"setEqSwitch", [&] { model.setEqSwitch(1, 2, 1); }},
        {"resetDefaults", [&] { model.resetDefaults(); }},
        {"badChannel", [&] {
             // Channels run from 0 to 5, so 6 is the first index past the end. The setters chosen
             // all announce something for a valid channel; otherwise their silence here would
             // prove nothing.
             model.setHighPassFreq(6, 100);
             model.setLowPassType(-1, 2);
             model.setGeqGainNotify(9, 0, 100);
             model.setPeqType(6, 0, 1);
             model.resetPeq(6);
             model.setCurrentChannel(6);
             model.setPeqBandBothSets(6, 0, 1, 1, 1, 1);
         }},
        {"badBand", [&] {
             // Bands run from 0 to 29 and 30 is the first bad one. Selecting it must stay silent
             // too, although selecting band 3 sends a refresh.
             model.setGeqGainNotify(0, 30, 100);
             model.setPeqType(0, -1, 1);
             model.setPeqBandPackedBypass(0, 1000, 1, 1);
             model.setSelectedBand(30);
         }},
    };
    ops.at(op)();
    QCOMPARE(listener.calls(), expected);
    // The listener is declared after the model and so destroyed first; without this the model
    // would be left with a pointer to a dead object.
    model.removeDispWidget(&listener);
}

void TestModelValues::danceRecords_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("alternate");
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        QTest::addRow("ch%d", ch) << ch << ChannelIndex::hasDanceRecord(ch);
}

// With the dance flag set, the per-channel getters of the sub, centre and
// main read the second record; the other outputs never do.
void TestModelValues::danceRecords()
{
    QFETCH(int, ch);
    QFETCH(bool, alternate);
    CLocalDevice model;
    // Opens the gain limits, because the 222 and 233 written below would otherwise be cut on the
    // channels that obey them.
    model.setSetupByteChecked(28, 60);
    model.setSetupByteChecked(29, 60);
    // All of this is written with the dance flag off and so lands in the normal record. The
    // numbers differ from the defaults, so each getter shows which record it reads.
    model.setOutChLevel(ch, 5);
    model.setOutChSettingG(ch, 6);
    model.setHighPassFreq(ch, 100);
    model.setLowPassFreq(ch, 200);
    model.setEqMode(ch, 1);
    model.setEqBypass(ch, 1);
    model.setPeqFreq(ch, 0, 111);
    model.setPeqGain(ch, 0, 222, 0);
    model.setGeqGain(ch, 0, 233);
    model.setPeqBypass(ch, 0, 1);
    model.setOutChSettingA(ch, 44);

    // Only the flag changes, with no values copied: a channel with a second record now answers
    // that record's defaults, such as level 80, while the others still answer 5.
    model.setDanceMode(true);
    QCOMPARE(int(model.outChLevel(ch)), alternate ? 80 : 5);
    QCOMPARE(int(model.outChSettingG(ch)), alternate ? 0 : 6);
    QCOMPARE(model.highPassFreq(ch), alternate ? (ch == ChannelIndex::Centre ? 0 : 35) : 100);
    QCOMPARE(model.lowPassFreq(ch), alternate ? 394 : 200);
    QCOMPARE(int(model.eqMode(ch)), alternate ? 0 : 1);
    QCOMPARE(int(model.eqBypass(ch)), alternate ? 0 : 1);
    QCOMPARE(model.peqFreq(ch, 0), alternate ? BandFreqDefaults::Steps[ch][0] : 111);
    QCOMPARE(model.peqGain(ch, 0), alternate ? 150 : 222);
    QCOMPARE(model.geqGain(ch, 0), alternate ? 150 : 233);
    QCOMPARE(int(model.peqBypass(ch, 0)), alternate ? 0 : 1);
    // The packed record has to choose the same set as the single getters.
    QCOMPARE(model.peqBandRecord(ch, 0).gain(), alternate ? 150 : 222);
    // Settings A to F always live in the normal record.
    QCOMPARE(int(model.outChSettingA(ch)), 44);
}

void TestModelValues::danceSwitchKeepsNormalValues()
{
    CLocalDevice model;
    model.setPeqGain(ChannelIndex::Main, 1, 170, 0);
    model.setDanceMode(true);
    // With the flag on, this goes to the dance record of the main output: 120 there, while 170
    // stays in the normal one.
    model.setPeqGain(ChannelIndex::Main, 1, 120, 0);
    model.setHighPassType(ChannelIndex::Sub, 4);
    // The model's own EQ switch always changes the normal record.
    model.setEqSwitch(1, ChannelIndex::Sub, 1);
    // The switch above was set while the dance record is the one being read, so it is not visible
    // yet. It appears as 1 once the dance mode is off.
    QCOMPARE(int(model.eqMode(ChannelIndex::Sub)), 0);
    // Unlike setEqSwitch, this setter follows the dance flag and writes the dance record, which is
    // why the value is still 1 when the mode is turned on again below.
    model.setEqMode(ChannelIndex::Sub, 1);
    QCOMPARE(model.peqGain(ChannelIndex::Main, 1), 120);
    QCOMPARE(model.highPassType(ChannelIndex::Sub), 4);

    // Both records must survive the switching: the normal gain of 170 and filter type 8 return
    // untouched by what was written in dance mode.
    model.setDanceMode(false);
    QCOMPARE(model.peqGain(ChannelIndex::Main, 1), 170);
    QCOMPARE(model.highPassType(ChannelIndex::Sub), 8);
    QCOMPARE(int(model.eqMode(ChannelIndex::Sub)), 1);
    model.setDanceMode(true);
    QCOMPARE(int(model.eqMode(ChannelIndex::Sub)), 1);
    QCOMPARE(int(model.danceMode()), 1);
}

void TestModelValues::statusBytes_data()
{
    QTest::addColumn<QVector<int>>("writes"); // type, value pairs in order
    QTest::addColumn<QVector<int>>("bytes");  // index, expected pairs; others stay 0

    QTest::newRow("0 to 6 direct") << QVector<int>{0, 1, 6, 10} << QVector<int>{0, 1, 6, 10};
    // A type is not always the index of its byte: 7 goes to byte 8 and byte 7 stays 0, and in the
    // next row 18 goes to byte 19.
    QTest::newRow("7 skips byte 7") << QVector<int>{7, 9} << QVector<int>{8, 9};
    QTest::newRow("18 is byte 19") << QVector<int>{18, 9} << QVector<int>{19, 9};
    QTest::newRow("19 ignored") << QVector<int>{19, 9} << QVector<int>{};
    // From 20 to 43 the types come in pairs, an even one for the low byte and the odd one after it
    // for the high byte. The low byte has to come first, as the rows below show.
    QTest::newRow("word low then high") << QVector<int>{20, 0x34, 21, 0x12} << QVector<int>{20, 0x34, 21, 0x12};
    // A high byte is added to what is there: 0x12 + 0x01 = 0x13. Repeating it without a new low
    // byte in between therefore changes the value.
    QTest::newRow("high adds") << QVector<int>{21, 0x12, 21, 0x01} << QVector<int>{21, 0x13};
    // Writing the low byte starts the word afresh and clears its high byte, so a high byte sent
    // first is lost.
    QTest::newRow("low clears high") << QVector<int>{21, 0x12, 20, 0x34} << QVector<int>{20, 0x34};
    QTest::newRow("last word") << QVector<int>{42, 7, 43, 8} << QVector<int>{42, 7, 43, 8};
    QTest::newRow("44 and 58") << QVector<int>{44, 3, 58, 4} << QVector<int>{44, 3, 58, 4};
    QTest::newRow("59 ignored") << QVector<int>{59, 3} << QVector<int>{};
    QTest::newRow("60") << QVector<int>{60, 5} << QVector<int>{60, 5};
    // These must be dropped rather than clamped, or the last byte of the record would change.
    QTest::newRow("61 and beyond ignored") << QVector<int>{61, 5, 62, 5, 255, 5, 100000, 5} << QVector<int>{};
    QTest::newRow("negative ignored") << QVector<int>{-1, 5, INT_MIN, 5} << QVector<int>{};
}

void TestModelValues::statusBytes()
{
    QFETCH(QVector<int>, writes);
    QFETCH(QVector<int>, bytes);
    CLocalDevice model;
    // Writes are made in the given order, since the word rows depend on it.
    for (int i = 0; i + 1 < writes.size(); i += 2)
        model.setStatusByte(writes[i], std::uint8_t(writes[i + 1]));
    QByteArray expected(StatusRecord::Size, '\0');
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        expected[bytes[i]] = char(bytes[i + 1]);
    unsigned char out[StatusRecord::Size];
    // The function returns the buffer it was given, so a caller can use the call itself as an
    // argument.
    QCOMPARE(model.statusRecord(out), out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), StatusRecord::Size), expected);
}

void TestModelValues::clampedIndexes()
{
    CLocalDevice model;
    // Indexes that these operations take as their last entry.
    model.setSetupByte(25, 4);
    QCOMPARE(int(model.setupByte(30)), 4);
    model.setAuxByte(1000, 7);
    // Index 64 is the last one: the write to 1000 and the read of 5000 both end there, while 63
    // next to it stays 0.
    QCOMPARE(int(model.auxByte(64)), 7);
    QCOMPARE(int(model.auxByte(5000)), 7);
    QCOMPARE(int(model.auxByte(63)), 0);
    model.setProgramEntryByte(1000, 1000, 8);
    // Row and column are clamped separately, to 50 and 20, for writing and for reading.
    QCOMPARE(int(model.programEntryByte(50, 20)), 8);
    QCOMPARE(int(model.programEntryByte(51, 21)), 8);
    // Not every setter clamps: this one drops index 8, so byte 7 is not overwritten in its place.
    // The write to 7 below is the last that counts.
    model.setInputInfoByte(8, 1);
    QCOMPARE(int(model.inputInfoByte(8)), 0);
    model.setInputInfoByte(7, 1);
    QCOMPARE(int(model.inputInfoByte(7)), 1);
    // Even the quiet setter applies the sub's bound of 238, which the music output does not have.
    model.setHighPassFreqQuiet(ChannelIndex::Sub, 300);
    QCOMPARE(model.highPassFreq(ChannelIndex::Sub), 238);
    model.setHighPassFreqQuiet(ChannelIndex::Music, 300);
    QCOMPARE(model.highPassFreq(ChannelIndex::Music), 300);
    model.setLowPassFreq(ChannelIndex::Music, 395);
    QCOMPARE(model.lowPassFreq(ChannelIndex::Music), 394);

    // Chunks past 7 read into the next program's copy.
    model.setProgramChunkByte(48, 2, 5, 0x77);
    unsigned char chunk[64];
    // Chunks are counted through across programs: 47 * 8 + 10 = 386 is the same as 48 * 8 + 2, the
    // chunk written above.
    model.programChunk(47, 10, chunk);
    QCOMPARE(int(chunk[5]), 0x77);
    unsigned char image[512];
    // The image is taken from copy 48 here, so the byte shows up at chunk 2, offset 5, which is 2
    // * 64 + 5 = 133.
    model.currentProgramImage(image, 0);
    QCOMPARE(int(image[2 * 64 + 5]), 0x77);
    // The last chunk of the copies area holds only 304 - 256 bytes: not read.
    model.programChunk(57, 12, chunk);
    // The buffer held other data from the read before, so the zeros show that a refused read
    // clears the output instead of leaving it alone.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(chunk), 64), QByteArray(64, '\0'));
}

// Indexes that name nothing: nothing is written, getters answer 0. Under the
// sanitizer build any access past an array fails this test.
void TestModelValues::badIndexesStayInside()
{
    CLocalDevice model;
    unsigned char before[512];
    // This image is the reference for the whole test: it is compared once at the end, after all
    // the bad calls have been made.
    model.currentProgramImage(before, 0);
    unsigned char buffer[512] = {};
    // Next to the nearest bad values stand the extremes of int, where an index multiplied or
    // offset before its range check would overflow.
    for (int ch : {-1, 6, 1000, INT_MAX, INT_MIN}) {
        model.setOutChLevel(ch, 1);
        model.setOutChSettingI(ch, 1);
        model.setOutChSettingA(ch, 1);
        model.setHighPassFreq(ch, 1);
        model.setHighPassFreqQuiet(ch, 1);
        model.setPeqFreq(ch, 0, 1);
        model.setPeqBand(ch, 0, 1, 1, 1);
        model.setPeqBandBothSets(ch, 0, 1, 1, 1, 1);
        model.setEqSwitch(0, ch, 1);
        model.setEqMode(ch, 1);
        model.resetPeq(ch);
        model.resetOutputChannel(ch);
        model.storeChannelToProgram(0, ch);
        model.loadChannelFromProgram(0, ch);
        QCOMPARE(model.peqGain(ch, 0), 0);
        QCOMPARE(int(model.outChLevel(ch)), 0);
        QCOMPARE(model.highPassType(ch), 0);
        QCOMPARE(model.lowPassType(ch), 0);
        // No partner is given as -1 and not as 0, because 0 is a real channel.
        QCOMPARE(model.linkedChannel(ch), -1);
        QCOMPARE(model.peqBandRecord(ch, 0).frequency(), 0);
    }
    // The setters here get a valid channel, so the band alone has to stop them.
    for (int band : {-1, 30, 1000, INT_MAX, INT_MIN}) {
        model.setPeqFreq(0, band, 1);
        model.setPeqGain(0, band, 1, 1);
        model.setGeqGainLocal(0, band, 1);
        model.setPeqQ(0, band, 1);
        model.setPeqType(0, band, 1);
        model.setPeqBypass(0, band, 1);
        model.setPeqBandPacked(0, band, 1, 1);
        model.setPeqBandPackedBypass(0, band, 1, 1);
        model.setSelectedGeqBand(band);
        QCOMPARE(model.peqGain(0, band), 0);
        QCOMPARE(model.geqGain(5, band), 0);
    }
    for (int prog : {-1, 58, 1000, INT_MAX, INT_MIN}) {
        model.setProgramChunkByte(prog, 0, 0, 1);
        model.programChunk(prog, 0, buffer);
    }
    // Writing refuses chunk 8, although reading accepts chunks past 7. The read is combined with
    // INT_MAX as program, where computing the position first would overflow.
    for (int chunk : {-1, 8, INT_MAX, INT_MIN}) {
        model.setProgramChunkByte(0, chunk, 0, 1);
        model.programChunk(INT_MAX, chunk, buffer);
    }
    for (int i : {-1, 64, INT_MAX, INT_MIN})
        model.setProgramChunkByte(0, 0, i, 1);
    // Only negative values here: these setters take an index that is too large as their last entry
    // and would really write.
    for (int i : {-1, INT_MIN}) {
        model.setProgramEntryByte(i, 0, 1);
        model.setProgramEntryByte(0, i, 1);
        QCOMPARE(int(model.programEntryByte(i, 0)), 0);
        model.setSetupByteChecked(i, 1);
        QCOMPARE(int(model.setupByte(i)), 0);
        model.setAuxByte(i, 1);
        QCOMPARE(int(model.auxByte(i)), 0);
    }
    // Some of these indexes are valid for some of the setters, for example 8 for a status byte. No
    // results are compared in this loop; the point is that each call stays within its array.
    for (int i : {-1, 8, 64, INT_MAX, INT_MIN}) {
        model.setSetupByte(i, 1);
        model.setInputInfoByte(i, 1);
        model.resetInputChannel(i);
        model.setStatusByte(i, 1);
    }
    // Entry 40 is the last one, so 41 is just past it. The text must stay empty, without even
    // blanks added.
    for (int i : {-1, 41, INT_MAX, INT_MIN}) {
        model.setName17(i, buffer);
        QString text;
        model.appendName17(i, text);
        QVERIFY(text.isEmpty());
    }
    for (int prog : {-1, 18, INT_MAX, INT_MIN}) {
        model.setProgramRecord(prog, 0, buffer);
        model.programRecord(prog, 0, buffer);
        model.programName(prog, buffer);
        QVERIFY(!model.isProgramUsed(prog));
        // The number is checked before anything is stored, so a bad program leaves the used flags
        // as they are; the check at the end confirms it for program 0.
        model.storeProgram(prog, buffer);
        model.recallProgram(prog);
        model.clearProgramUsed(prog);
        model.setProgramUsed(prog, true);
        model.saveNameToProgram(prog);
        model.loadNameFromProgram(prog);
        model.storeInputLink(prog, 0);
        model.loadInputLink(prog, 0);
    }
    // A program has records 0 to 25, so 26 is the first that does not exist.
    for (int rec : {-1, 26, INT_MAX, INT_MIN}) {
        model.setProgramRecord(0, rec, buffer);
        model.programRecord(0, rec, buffer);
    }
    // Null buffers are ignored.
    model.setIrKeyTable(nullptr);
    model.setRs232Table(nullptr);
    model.setSetupBlock(nullptr);
    model.setProgramName(0, nullptr);
    model.storeProgram(0, nullptr);
    QCOMPARE(model.statusRecord(nullptr), nullptr);
    model.programChunk(0, 0, nullptr);

    unsigned char after[512];
    model.currentProgramImage(after, 0);
    // One comparison covers the whole current program. The two checks after it add the used flag
    // and a band, which do not depend on that image.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(after), 512),
             QByteArray(reinterpret_cast<char *>(before), 512));
    QVERIFY(model.isProgramUsed(0));
    QCOMPARE(model.peqFreq(0, 0), 47);
}

void TestModelValues::linkedChannels_data()
{
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("partner");
    // Both maps are symmetric: if one channel names another, that one names it back. Map 0 pairs 0
    // with 2 and 1 with 3 and leaves 4 and 5 alone; map 1 pairs each channel with the one three
    // further on.
    const int map0[] = {2, 3, 0, 1, -1, -1};
    const int map1[] = {3, 4, 5, 0, 1, 2};
    for (int ch = 0; ch < 6; ++ch) {
        QTest::addRow("map0 ch%d", ch) << 0 << ch << map0[ch];
        QTest::addRow("map1 ch%d", ch) << 1 << ch << map1[ch];
        QTest::addRow("map2 ch%d", ch) << 2 << ch << -1;
    }
    QTest::newRow("map1 ch6") << 1 << 6 << -1;
}

// The partner map comes only from a recalled local program.
void TestModelValues::linkedChannels()
{
    QFETCH(int, map);
    QFETCH(int, ch);
    CLocalDevice model;
    unsigned char info[16] = {};
    // Byte 3 of record 25 is the map number. The partner query works with link mode, byte 2, left
    // at 0: it reports the map, not whether mirroring is active.
    info[3] = std::uint8_t(map);
    model.setProgramRecord(1, 25, info);
    model.recallProgram(1);
    QTEST(model.linkedChannel(ch), "partner");
}

void TestModelValues::mirroredSetters()
{
    CLocalDevice model;
    RecordingListener listener;
    model.addDispWidget(&listener);
    // Without link mode nothing is mirrored.
    model.setOutChLevel(ChannelIndex::Microphone, 50);
    QCOMPARE(int(model.outChLevel(ChannelIndex::Sub)), 80);

    unsigned char info[16] = {};
    info[2] = 1; // link mode
    info[3] = 0; // microphone with sub, music with centre
    model.setProgramRecord(1, 25, info);
    model.recallProgram(1);
    QCOMPARE(int(model.linkMode()), 1);
    // With link mode on, the microphone's level also goes to the sub, which was still at 80 after
    // the unlinked write above.
    model.setOutChLevel(ChannelIndex::Microphone, 51);
    model.setOutChSettingE(ChannelIndex::Music, 3);
    model.setOutChSettingF(ChannelIndex::Music, 4); // not mirrored
    model.setOutChSettingG(ChannelIndex::Music, 5); // not mirrored
    QCOMPARE(int(model.outChLevel(ChannelIndex::Sub)), 51);
    QCOMPARE(int(model.outChSettingE(ChannelIndex::Centre)), 3);
    QCOMPARE(int(model.outChSettingF(ChannelIndex::Centre)), 0);
    QCOMPARE(int(model.outChSettingG(ChannelIndex::Centre)), 0);
    // Drops what the recall and the setters so far have announced, so that the comparison sees
    // setPeqQ alone.
    listener.clear();
    model.setPeqQ(ChannelIndex::Microphone, 1, 20);
    QCOMPARE(int(model.peqQ(ChannelIndex::Sub, 1)), 20);
    // Exactly one refresh, although two channels changed: the Q of the partner was altered behind
    // the page, which needs telling.
    QCOMPARE(listener.calls(), calls({{RefreshCode::BandData, 0, 0}}));
    // The surround has no partner under map 0.
    listener.clear();
    model.setPeqQ(ChannelIndex::Surround, 1, 21);
    QVERIFY(listener.calls().isEmpty());
    model.removeDispWidget(&listener);
}

void TestModelValues::flagsAndCounters()
{
    CLocalDevice model;
    // A positive value is stored as 1, while a negative one keeps its low byte: -2 becomes 0xFE.
    model.setInputLink(5);
    QCOMPARE(int(model.inputLink()), 1);
    model.setInputLink(-2);
    QCOMPARE(int(model.inputLink()), 0xFE);
    model.setSystemFlag12(7, 0, 0);
    QCOMPARE(int(model.systemFlag12()), 1);
    // The low byte of 0x100 is 0, yet the flag becomes 1, so the value is tested before it is
    // narrowed. -256 is not positive and is narrowed, which gives 0.
    model.setSystemFlag12(0x100, 0, 0);
    QCOMPARE(int(model.systemFlag12()), 1);
    model.setSystemFlag12(-256, 0, 0);
    QCOMPARE(int(model.systemFlag12()), 0);

    model.setCounter(5);
    model.decCounter();
    QCOMPARE(model.counter(), 4);
    model.setCounter(1);
    model.decCounter();
    QCOMPARE(model.counter(), 0);
    // The counter stops at 0 instead of going negative, and counts up from there again.
    model.decCounter();
    QCOMPARE(model.counter(), 0);
    model.incCounter();
    QCOMPARE(model.counter(), 1);

    // The band is selected first because changing the channel resets it: 7 is back at 0 after the
    // next call.
    model.setSelectedBand(7);
    model.setCurrentChannel(3);
    QCOMPARE(int(model.currentChannel()), 3);
    QCOMPARE(int(model.selectedBand()), 0);

    unsigned char name[17] = "ABCDEFGHIJKLMNOP";
    // The 16 letters leave the last byte for a terminator, which Q replaces. The model thus gets
    // 17 characters without an end mark and has to count them itself.
    name[16] = 'Q';
    model.setName17(40, name);
    QString text = "x";
    model.appendName17(40, text);
    QCOMPARE(text, QString("xABCDEFGHIJKLMNOPQ"));

    // The model sends nothing.
    QCOMPARE(model.sendConnect(), 0);
    QCOMPARE(model.setSetupByte(3, 9), 0);
    QCOMPARE(int(model.setupByte(3)), 9);

    model.setOnline(1);
    model.setCurrentChannel(4);
    model.resetSystemFlags();
    QCOMPARE(int(model.isOnline()), 0);
    QCOMPARE(int(model.currentChannel()), 0);
}

void TestModelValues::tablesCopyOut()
{
    CLocalDevice model;
    // The bytes run from 1 to 64, so none is zero and each differs from its neighbours: a lost,
    // shifted or repeated byte changes the comparison.
    unsigned char src[64];
    for (int i = 0; i < 64; ++i)
        src[i] = std::uint8_t(i + 1);
    unsigned char out[64];

    // The infrared table takes 58 bytes; its last 6 stay zero.
    model.setIrKeyTable(src);
    QCOMPARE(model.irKeyTable(out), out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 58), QByteArray(reinterpret_cast<char *>(src), 58));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out) + 58, 6), QByteArray(6, '\0'));

    model.setRs232Table(src);
    model.rs232Table(out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 64), QByteArray(reinterpret_cast<char *>(src), 64));

    // The filler occurs nowhere in the source and marks the bytes that setupRecord does not write.
    memset(out, 0xEE, sizeof out);
    model.setSetupBlock(src);
    model.setupRecord(out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 30), QByteArray(reinterpret_cast<char *>(src), 30));
    QCOMPARE(int(out[30]), 0xEE); // 30 bytes copied, no more
    // The block carries the mode flags as well: byte 14 is the dance mode and byte 15 the manual
    // mode, each holding its index plus 1. They are stored as given, not reduced to 0 or 1.
    QCOMPARE(int(model.danceMode()), 15);
    QCOMPARE(int(model.manualMode()), 16);
}

// Each set, sing and dance, receives its own filters, bands and GEQ gains.
void TestModelValues::imageGivesEachSetItsOwnValues()
{
    using Set = ProgramImageLayout::ProgramSet;
    using SF = ProgramImageLayout::SetField;
    ProgramImage image;
    for (int ch : {ChannelIndex::Sub, ChannelIndex::Centre, ChannelIndex::Main}) {
        // The two sets get opposite flags: 0x01 must arrive as EQ bypass with mode 0, and 0x80 as
        // EQ mode 1 with the bypass off.
        image.setFilterFlags(ch, Set::Sing, 0x01);
        image.setFilterFlags(ch, Set::Dance, 0x80);
        // The ranges of the sets do not overlap, for example gains from 100 and from 200, so a
        // value that lands in the wrong set cannot pass for the right one.
        for (int b = 0; b < BandCountTable[ch]; ++b) {
            image.setGeqGain(ch, Set::Sing, b, 100 + b);
            image.setGeqGain(ch, Set::Dance, b, 200 + b);
            image.setPeqBand(ch, Set::Sing, b, PeqBandBytes::make(50 + b, 140, 3, 1, false));
            image.setPeqBand(ch, Set::Dance, b, PeqBandBytes::make(300 + b, 160, 4, 2, true));
        }
    }
    image.setValue(SF::SubHighPassFreq, Set::Sing, 40);
    image.setValue(SF::SubHighPassFreq, Set::Dance, 41);
    image.setValue(SF::SubLowPassSlope, Set::Sing, 9);
    image.setValue(SF::SubLowPassSlope, Set::Dance, 10);
    image.setValue(SF::CentreLowPass, Set::Sing, 12);
    image.setValue(SF::CentreLowPass, Set::Dance, 13);

    CLocalDevice model;
    // A value that is neither a default nor in the image, to show later that applying the image
    // leaves this output alone.
    model.setPeqGain(ChannelIndex::Microphone, 0, 160, 0);
    RecordingListener listener;
    model.addDispWidget(&listener);
    model.applyImage(image);
    // Only asks that the band refresh is among the calls, so other refreshes may come with it.
    QVERIFY(listener.calls().contains({RefreshCode::BandData, 0, 0}));
    model.removeDispWidget(&listener);

    // The getters have no argument for the set, so the flag is switched to read each one. Starting
    // with sing also shows that it was not overwritten when the dance values were applied.
    for (bool dance : {false, true}) {
        model.setDanceMode(dance);
        for (int ch : {ChannelIndex::Sub, ChannelIndex::Centre, ChannelIndex::Main}) {
            QCOMPARE(int(model.eqBypass(ch)), dance ? 0 : 1);
            QCOMPARE(int(model.eqMode(ch)), dance ? 1 : 0);
            for (int b = 0; b < BandCountTable[ch]; ++b) {
                QCOMPARE(model.geqGain(ch, b), (dance ? 200 : 100) + b);
                QCOMPARE(model.peqFreq(ch, b), (dance ? 300 : 50) + b);
                QCOMPARE(model.peqGain(ch, b), dance ? 160 : 140);
                QCOMPARE(int(model.peqType(ch, b)), dance ? 2 : 1);
                QCOMPARE(int(model.peqBypass(ch, b)), dance ? 1 : 0);
            }
        }
        QCOMPARE(model.highPassFreq(ChannelIndex::Sub), dance ? 41 : 40);
        QCOMPARE(model.lowPassType(ChannelIndex::Sub), dance ? 10 : 9);
        QCOMPARE(model.lowPassFreq(ChannelIndex::Centre), dance ? 13 : 12);
    }
    // The other outputs are not touched.
    QCOMPARE(model.peqGain(ChannelIndex::Microphone, 0), 160);
    // This output was never written, so its first band must still have its default of 119.
    QCOMPARE(model.peqFreq(ChannelIndex::Surround, 0), 119);
}

namespace {
// Reads the model from another thread while a refresh is delivered; if the
// broadcasting thread held the model's lock, the read could not finish.
class ReadingListener : public IDISPWIDGET
{
public:
    // Keeps a reference only, so the model has to outlive the listener.
    explicit ReadingListener(CLocalDevice &model) : m_model(model) {}
    // Runs inside the broadcast and holds it up until the reader is done or 30 seconds have
    // passed. The read must be on another thread: one on this thread could succeed even with the
    // lock held, if the lock is recursive.
    void dispRefresh(int, int, int) override
    {
        QThread *reader = QThread::create([this] {
            m_model.peqGain(0, 0);
            readFinished = true;
        });
        reader->start();
        // The time limit turns a deadlock into a failed check instead of a test that hangs.
        finishedInTime = reader->wait(QDeadlineTimer(30000));
        // A reader still blocked is left alone rather than destroyed running.
        if (finishedInTime)
            delete reader;
    }
    void dispTimeOut() override {}
    // Atomic because the reader thread sets it and the test thread reads it, possibly while a
    // blocked reader is still running. finishedInTime is used by the broadcasting thread alone.
    std::atomic<bool> readFinished{false};
    bool finishedInTime = false;

private:
    CLocalDevice &m_model;
};
}

void TestModelValues::broadcastsRunWithoutTheModelLock()
{
    CLocalDevice model;
    ReadingListener listener(model);
    model.addDispWidget(&listener);
    // A setter that is known to announce its change, called on this thread. The flags are checked
    // right after it, so the refresh has to be delivered before it returns.
    model.setGeqGainNotify(0, 0, 100);
    QVERIFY(listener.finishedInTime);
    QVERIFY(listener.readFinished);
    model.removeDispWidget(&listener);
}

// The guiless main starts a core application without a window system, which is enough because the
// listeners here are plain objects.
QTEST_GUILESS_MAIN(TestModelValues)
#include "tst_model_values.moc"
