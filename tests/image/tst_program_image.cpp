/*
 * Checks the 512-byte program image against offsets worked out by hand, so a mistake in the layout
 * table cannot hide behind the accessors that use it. A test writes through an accessor and looks
 * at the raw bytes, or pokes raw bytes and reads through an accessor. The later tests cut the
 * image into 64-byte chunks, put it back together, and check when ProgramImageAssembly hands out a
 * finished image. Slots ending in _data fill tables for the slot of the same name, and the images
 * are local to each test, so the tests share no state and can run in any order.
 */
#include "ChannelIndex.h"
#include "ProgramImage.h"
#include "ProgramImageAssembly.h"

#include <QtTest>

#include <vector>

using Field = ProgramImage::Field;
using SetField = ProgramImage::SetField;
using ProgramSet = ProgramImage::ProgramSet;

// Table cells are stored through Qt's meta-type system, so addColumn and QFETCH need both enums
// declared to it. The macro specialises a template and therefore has to stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(SetField)

namespace {
// Every byte different from its neighbours and from zero, so a shifted or
// swapped field shows.
ProgramImage patternImage()
{
    // The pattern puts 0xF5 and 0xFC into bytes 510 and 511, so this image is not valid until
    // markValid is called or the marks are written by hand.
    ProgramImage image;
    // Neighbouring bytes differ by 7 modulo 256: bytes 0, 1 and 2 hold 3, 10 and 17, byte 36 holds
    // 255 and byte 37 wraps to 6. Because 7 is odd, a value comes back only after 256 bytes.
    for (int i = 0; i < ProgramImage::Size; ++i)
        image.data()[i] = std::uint8_t((i * 7 + 3) & 0xFF);
    return image;
}
}

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot with a _data partner runs once per table row, so a rename has to be made to both names or
// the test loses its rows.
class TestProgramImage : public QObject
{
    Q_OBJECT

private slots:
    void fieldsLandAtTheirOffsets_data();
    void fieldsLandAtTheirOffsets();
    void wordsAreLittleEndian();
    void setPairsLandInTheirSet_data();
    void setPairsLandInTheirSet();
    void filterBlocksLandAtTheirOffsets_data();
    void filterBlocksLandAtTheirOffsets();
    void channelsWithOneBlockShareItAcrossSets();
    void bandWithBypassedHighShelf();
    void writesOutsideTheMapAreRefused();
    void everyFieldRoundTripsAndReservedBytesStay();
    void validity_data();
    void validity();
    void usedFlag_data();
    void usedFlag();
    void chunksCarryTheirBytes();
    void chunkIndexesAreChecked();
    void fromBytesNeedsTheWholeImage();
    void assemblyNeedsAllChunksAndAValidTrailer();
};

// Offsets and widths written out by hand from the byte map of the format.
void TestProgramImage::fieldsLandAtTheirOffsets_data()
{
    // The column names and types have to match the QFETCH lines of the test below, since they are
    // looked up by text at run time and not checked by the compiler.
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::newRow("used flag") << Field::UsedFlag << 0 << 1;
    QTest::newRow("mic volume") << Field::MicVolume << 16 << 1;
    QTest::newRow("mic feedback") << Field::MicFeedbackSuppression << 20 << 1;
    QTest::newRow("mic optimisation") << Field::MicOptimisation << 104 << 1;
    QTest::newRow("direct micro delay") << Field::DirectMicroDelay << 106 << 1;
    QTest::newRow("effect volume") << Field::EffectVolume << 120 << 1;
    QTest::newRow("surround low-pass") << Field::SurroundLowPass << 124 << 1;
    QTest::newRow("echo volume") << Field::EchoVolume << 151 << 1;
    QTest::newRow("echo 2 depth") << Field::Echo2Depth << 158 << 1;
    QTest::newRow("reverb type") << Field::ReverbType << 167 << 1;
    QTest::newRow("main right delay") << Field::MainRightDelay << 171 << 1;
    QTest::newRow("music pitch") << Field::MusicPitch << 177 << 1;
    QTest::newRow("main left delay") << Field::MainLeftDelay << 240 << 1;
    QTest::newRow("main compressor ratio") << Field::MainCompressorRatio << 246 << 1;
    QTest::newRow("sub music delay") << Field::SubMusicDelay << 293 << 1;
    // A width of 2 covers the offset and the byte after it: this word fills 294 and 295, and the
    // next one starts at 296.
    QTest::newRow("sub high-pass freq sing") << Field::SubHighPassFreqSing << 294 << 2;
    QTest::newRow("sub low-pass freq sing") << Field::SubLowPassFreqSing << 296 << 2;
    QTest::newRow("sub compressor threshold") << Field::SubCompressorThreshold << 303 << 1;
    QTest::newRow("centre delay") << Field::CentreDelay << 335 << 1;
    QTest::newRow("sub low-pass freq dance") << Field::SubLowPassFreqDance << 417 << 2;
    QTest::newRow("sub low-pass slope dance") << Field::SubLowPassSlopeDance << 420 << 1;
    QTest::newRow("centre low-pass dance") << Field::CentreLowPassDance << 452 << 1;
    QTest::newRow("mic eq optimisation") << Field::MicEqOptimisation << 479 << 1;
    QTest::newRow("music eq optimisation") << Field::MusicEqOptimisation << 480 << 1;
    QTest::newRow("mark 510") << Field::ValidityMarkA << 510 << 1;
    QTest::newRow("mark 511") << Field::ValidityMarkB << 511 << 1;
}

void TestProgramImage::fieldsLandAtTheirOffsets()
{
    QFETCH(Field, field);
    QFETCH(int, offset);
    QFETCH(int, width);

    ProgramImage image;
    // The byte value 0xC7 has its top bit set, so reading it as a signed number would give a
    // negative result. The word 0xBEEF has two different halves, 0xEF at the offset and 0xBE after
    // it, so a swapped order shows.
    const int v = width == 1 ? 0xC7 : 0xBEEF;
    QVERIFY(image.setValue(field, v));
    // The whole image is scanned, not just the target, because a write that also spills into a
    // neighbour would still read back correctly. This relies on a new image being all zero.
    for (int i = 0; i < ProgramImage::Size; ++i) {
        int expected = 0;
        if (i == offset)
            expected = v & 0xFF;
        else if (width == 2 && i == offset + 1)
            expected = v >> 8;
        QCOMPARE(int(image.data()[i]), expected);
    }
    // Reading back through the accessor comes last, after the raw bytes are known to be right, so
    // a setter and getter that share the same wrong offset cannot pass.
    QCOMPARE(image.value(field), v);
}

void TestProgramImage::wordsAreLittleEndian()
{
    ProgramImage image;
    // The bytes are set directly, so only the reading side is under test: 0x8A is the low byte and
    // 0x01 the high one, which gives 256 + 138 = 394.
    image.data()[415] = 0x8A;
    image.data()[416] = 0x01;
    QCOMPARE(image.value(Field::SubHighPassFreqDance), 0x018A);
    // The set-based field for Dance has to resolve to the same two bytes as the plainly named
    // Dance field.
    QCOMPARE(image.value(SetField::SubHighPassFreq, ProgramSet::Dance), 394);
}

// The pairs of the two sets, by hand.
void TestProgramImage::setPairsLandInTheirSet_data()
{
    // The two columns hold the byte offset of the same setting in the Sing set and in the Dance
    // set. The distance between them is not constant, 128 for the main volume but 122 for the sub
    // volume, so one cannot be computed from the other by a fixed step.
    QTest::addColumn<SetField>("field");
    QTest::addColumn<int>("sing");
    QTest::addColumn<int>("dance");
    QTest::newRow("main volume") << SetField::MainVolume << 236 << 364;
    QTest::newRow("main music") << SetField::MainMusicVolume << 237 << 365;
    QTest::newRow("main direct") << SetField::MainDirectVolume << 238 << 366;
    QTest::newRow("main effect") << SetField::MainEffectVolume << 239 << 367;
    QTest::newRow("main balance") << SetField::MainBalance << 241 << 368;
    QTest::newRow("main flags") << SetField::MainFilterFlags << 247 << 369;
    QTest::newRow("sub volume") << SetField::SubVolume << 289 << 411;
    QTest::newRow("sub phase") << SetField::SubPhase << 290 << 412;
    QTest::newRow("sub direct") << SetField::SubDirectVolume << 291 << 413;
    QTest::newRow("sub music") << SetField::SubMusicVolume << 292 << 414;
    QTest::newRow("sub high-pass slope") << SetField::SubHighPassSlope << 298 << 419;
    QTest::newRow("sub low-pass slope") << SetField::SubLowPassSlope << 299 << 420;
    QTest::newRow("sub flags") << SetField::SubFilterFlags << 305 << 421;
    QTest::newRow("centre volume") << SetField::CentreVolume << 331 << 447;
    QTest::newRow("centre direct") << SetField::CentreDirectVolume << 332 << 448;
    QTest::newRow("centre effect") << SetField::CentreEffectVolume << 333 << 449;
    QTest::newRow("centre music") << SetField::CentreMusicVolume << 334 << 450;
    QTest::newRow("centre high-pass") << SetField::CentreHighPass << 336 << 451;
    QTest::newRow("centre low-pass") << SetField::CentreLowPass << 337 << 452;
    QTest::newRow("centre flags") << SetField::CentreFilterFlags << 338 << 453;
}

void TestProgramImage::setPairsLandInTheirSet()
{
    QFETCH(SetField, field);
    QFETCH(int, sing);
    QFETCH(int, dance);

    ProgramImage image;
    // Dance is written first while the Sing byte is still zero, so a write that ignores the set
    // argument is caught at once by the two checks on Sing.
    QVERIFY(image.setValue(field, ProgramSet::Dance, 0x41));
    QCOMPARE(int(image.data()[dance]), 0x41);
    QCOMPARE(int(image.data()[sing]), 0);
    QCOMPARE(image.value(field, ProgramSet::Sing), 0);

    // The second write uses another value, so the Dance byte still holding 0x41 proves that the
    // sets do not share storage.
    QVERIFY(image.setValue(field, ProgramSet::Sing, 0x17));
    QCOMPARE(int(image.data()[sing]), 0x17);
    QCOMPARE(image.value(field, ProgramSet::Dance), 0x41);
}

// First byte of a PEQ band and of a GEQ gain of each output and set, by hand.
void TestProgramImage::filterBlocksLandAtTheirOffsets_data()
{
    // Channel, set and band are counted from zero, while the row names count bands from one. Set 0
    // is Sing and 1 is Dance, as the cast in the test below expects.
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("flagsAt");
    QTest::addColumn<int>("peqAt");
    QTest::addColumn<int>("geqAt");
    QTest::newRow("mic band 1") << 0 << 0 << 0 << 21 << 22 << 82;
    // The flags byte is followed by 6 bytes per PEQ band and then 2 bytes per GEQ gain. For band
    // index 9 of the ten microphone bands that gives 22 + 9 * 6 = 76 and 22 + 10 * 6 + 9 * 2 =
    // 100.
    QTest::newRow("mic band 10") << 0 << 0 << 9 << 21 << 76 << 100;
    QTest::newRow("music band 1") << 1 << 0 << 0 << 178 << 179 << 221;
    QTest::newRow("music band 7") << 1 << 0 << 6 << 178 << 215 << 233;
    QTest::newRow("sub sing band 3") << 2 << 0 << 2 << 305 << 318 << 328;
    // For an output with two sets the Dance block has the same inner order at another start: flags
    // at 421, three bands from 422, gains from 422 + 18 = 440.
    QTest::newRow("sub dance band 1") << 2 << 1 << 0 << 421 << 422 << 440;
    QTest::newRow("centre sing band 1") << 3 << 0 << 0 << 338 << 339 << 357;
    QTest::newRow("centre dance band 3") << 3 << 1 << 2 << 453 << 466 << 476;
    QTest::newRow("surround band 2") << 4 << 0 << 1 << 125 << 132 << 146;
    QTest::newRow("main sing band 1") << 5 << 0 << 0 << 247 << 248 << 278;
    QTest::newRow("main dance band 1") << 5 << 1 << 0 << 369 << 370 << 400;
    QTest::newRow("main dance band 5") << 5 << 1 << 4 << 369 << 394 << 408;
}

void TestProgramImage::filterBlocksLandAtTheirOffsets()
{
    QFETCH(int, channel);
    QFETCH(int, set);
    QFETCH(int, band);
    QFETCH(int, flagsAt);
    QFETCH(int, peqAt);
    QFETCH(int, geqAt);
    const ProgramSet s = ProgramSet(set);

    ProgramImage image;
    // The three writes go to one image without clearing it, so the comparison below also shows
    // that none of them overwrites another.
    QVERIFY(image.setFilterFlags(channel, s, 0x81));
    QVERIFY(image.setPeqBand(channel, s, band, PeqBandBytes::make(0x0123, 0x0145, 0x27, 2, true)));
    QVERIFY(image.setGeqGain(channel, s, band, 0x010E));

    std::vector<int> expected(ProgramImage::Size, 0);
    expected[flagsAt] = 0x81;
    // Frequency and gain are stored low byte first, then q. The last byte joins the type in its
    // low bits with 0x10 for the bypass, so type 2 with bypass gives 0x12.
    const int entry[6] = {0x23, 0x01, 0x45, 0x01, 0x27, 0x12};
    for (int i = 0; i < 6; ++i)
        expected[peqAt + i] = entry[i];
    expected[geqAt] = 0x0E;
    expected[geqAt + 1] = 0x01;
    for (int i = 0; i < ProgramImage::Size; ++i)
        QCOMPARE(int(image.data()[i]), expected[i]);

    QCOMPARE(image.filterFlags(channel, s), 0x81);
    const PeqBandBytes read = image.peqBand(channel, s, band);
    QCOMPARE(read.frequency(), 0x0123);
    QCOMPARE(read.gain(), 0x0145);
    QCOMPARE(read.q(), 0x27);
    QCOMPARE(image.geqGain(channel, s, band), 0x010E);
}

// Microphone, music and surround keep a single filter block, so asking for either set must lead to
// the same bytes. The other three outputs have one block per set.
void TestProgramImage::channelsWithOneBlockShareItAcrossSets()
{
    const ProgramImage image = patternImage();
    for (int ch : {int(ChannelIndex::Microphone), int(ChannelIndex::Music), int(ChannelIndex::Surround)}) {
        QCOMPARE(image.filterFlags(ch, ProgramSet::Dance), image.filterFlags(ch, ProgramSet::Sing));
        for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
            QCOMPARE(image.peqBand(ch, ProgramSet::Dance, b).freqGain(),
                     image.peqBand(ch, ProgramSet::Sing, b).freqGain());
            QCOMPARE(image.geqGain(ch, ProgramSet::Dance, b), image.geqGain(ch, ProgramSet::Sing, b));
        }
    }
    // The first gains of the two sets lie 116, 115 and 122 bytes apart for sub, centre and main.
    // The pattern repeats only after 256 bytes, so equal values here would mean that both sets
    // read the same block.
    for (int ch : {int(ChannelIndex::Sub), int(ChannelIndex::Centre), int(ChannelIndex::Main)})
        QVERIFY(image.geqGain(ch, ProgramSet::Dance, 0) != image.geqGain(ch, ProgramSet::Sing, 0));

    // Listed in the order of the channel index: microphone, music, sub, centre, surround, main.
    const int counts[ChannelIndex::Count] = {10, 7, 3, 3, 3, 5};
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        QCOMPARE(ProgramImage::bandCount(ch), counts[ch]);
}

void TestProgramImage::bandWithBypassedHighShelf()
{
    ProgramImage image;
    image.data()[253] = 0x12; // last byte of the main output's first sing band
    const PeqBandBytes band = image.peqBand(ChannelIndex::Main, ProgramSet::Sing, 0);
    // The byte 0x12 splits into 2 for the type and 0x10 for the bypass. If the bypass bit were not
    // masked out, the type would read as 18.
    QCOMPARE(band.type(), 2);
    QVERIFY(band.bypass());
    // Byte 5 of a band is the high half of the q and type word, so shifting by 8 drops q and
    // leaves the stored byte, bypass bit included.
    QCOMPARE(band.qType() >> 8, 0x12);
}

// A refused write returns false and leaves the image as it was, and a read outside the map gives
// 0. Nearly every call breaks a single rule, so a check that goes missing cannot be covered by
// another one.
void TestProgramImage::writesOutsideTheMapAreRefused()
{
    // The patterned image makes partial writes visible; on a zeroed image a stray zero would go
    // unnoticed.
    ProgramImage image = patternImage();
    const ProgramImage before = image;

    QVERIFY(!image.setValue(Field::MicVolume, 256));
    QVERIFY(!image.setValue(Field::MicVolume, -1));
    // 65536 is the first value too large for a word, as 256 is for a byte. Cut to the field's
    // width, both would become 0 and silently overwrite the setting.
    QVERIFY(!image.setValue(Field::SubHighPassFreqSing, 0x10000));
    QVERIFY(!image.setValue(Field::MicPeqBands, 1)); // a block, not a scalar
    QVERIFY(!image.setValue(Field::Count, 1));
    QVERIFY(!image.setValue(Field(200), 1));
    QVERIFY(!image.setValue(SetField::Count, ProgramSet::Sing, 1));
    QVERIFY(!image.setFilterFlags(6, ProgramSet::Sing, 1));
    QVERIFY(!image.setFilterFlags(-1, ProgramSet::Sing, 1));
    // Band indexes start at zero, so with three bands on the sub output index 3 is the first one
    // out of range.
    QVERIFY(!image.setPeqBand(ChannelIndex::Sub, ProgramSet::Sing, 3, PeqBandBytes()));
    QVERIFY(!image.setPeqBand(ChannelIndex::Microphone, ProgramSet::Sing, -1, PeqBandBytes()));
    // The value 150 would fit, so only the band index can cause the refusal here; in the next call
    // band 0 is fine and only the value is too large.
    QVERIFY(!image.setGeqGain(ChannelIndex::Main, ProgramSet::Dance, 5, 150));
    QVERIFY(!image.setGeqGain(ChannelIndex::Main, ProgramSet::Dance, 0, 0x10000));
    QVERIFY(image == before);

    // The pattern holds 157 at byte 22, where the microphone bands begin, so the 0 comes from the
    // lookup being refused and not from the stored data.
    QCOMPARE(image.value(Field::MicPeqBands), 0);
    QCOMPARE(image.value(Field(200)), 0);
    QCOMPARE(image.filterFlags(7, ProgramSet::Sing), 0);
    QCOMPARE(image.geqGain(ChannelIndex::Sub, ProgramSet::Sing, 3), 0);
    QCOMPARE(image.peqBand(9, ProgramSet::Sing, 0).freqGain(), 0);
}

// A fixture whose every field holds a distinct value: writing each named
// field through the accessors and reading it back gives the value, and the
// reserved bytes are never touched by any of those writes.
void TestProgramImage::everyFieldRoundTripsAndReservedBytesStay()
{
    namespace L = ProgramImageLayout;
    ProgramImage image = patternImage();
    const ProgramImage before = image;

    // The counter moves on only for fields that are really written. The checking loop must skip
    // the same fields in the same order, otherwise it would expect the wrong values.
    int v = 1;
    for (const L::FieldInfo &f : L::Fields) {
        // Fields wider than two bytes are filter blocks, which setValue refuses; they are covered
        // by the band loops that follow.
        if (f.encoding == L::Encoding::Reserved || f.size > 2)
            continue;
        // Words get 0x100 added so that both of their bytes carry something: a counter of 5 is
        // written as 0x0105.
        QVERIFY(image.setValue(f.field, f.size == 1 ? (v & 0xFF) : 0x100 + v));
        ++v;
    }
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        // Sing is written before Dance, and the checks at the end depend on it: where both sets
        // share a block, the Dance values replace the Sing ones.
        for (ProgramSet s : {ProgramSet::Sing, ProgramSet::Dance}) {
            for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
                // The gain carries the set number and the frequency does not. Main band 4 in Dance
                // gets frequency 5 * 40 + 4 = 204 and gain 100 + 4 + 20 = 124, against 104 in
                // Sing.
                QVERIFY(image.setPeqBand(ch, s, b, PeqBandBytes::make(ch * 40 + b, 100 + b + int(s) * 20, b, b % 4, b % 2)));
                QVERIFY(image.setGeqGain(ch, s, b, ch * 30 + b + int(s) * 7));
            }
        }
    }

    v = 1;
    // Checking starts only after the band writes are done, so it also catches a band write that
    // lands on a scalar or a reserved byte.
    for (const L::FieldInfo &f : L::Fields) {
        if (f.encoding == L::Encoding::Reserved) {
            // Reserved ranges are compared with the copy taken before the first write, not with
            // zero, since the pattern filled them as well.
            for (int i = f.offset; i < f.offset + f.size; ++i)
                QCOMPARE(image.data()[i], before.data()[i]);
            continue;
        }
        if (f.size > 2)
            continue;
        QCOMPARE(image.value(f.field), f.size == 1 ? (v & 0xFF) : 0x100 + v);
        ++v;
    }
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        // the single-block outputs hold what the dance-set pass wrote last
        const bool twoSets = ChannelIndex::hasDanceRecord(ch);
        for (ProgramSet s : {ProgramSet::Sing, ProgramSet::Dance}) {
            // A shared block is expected to hold set 1 whichever set is asked for. Microphone band
            // 0 therefore reads gain 120 for Sing too, not 100.
            const int set = twoSets ? int(s) : 1;
            for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
                const PeqBandBytes band = image.peqBand(ch, s, b);
                QCOMPARE(band.frequency(), ch * 40 + b);
                QCOMPARE(band.gain(), 100 + b + set * 20);
                QCOMPARE(band.bypass(), bool(b % 2));
                QCOMPARE(image.geqGain(ch, s, b), ch * 30 + b + set * 7);
            }
        }
    }
}

// An image is valid only with 0xA5 at byte 510 and 0x5A at byte 511. The rows cover both marks
// missing, exchanged, only one present, and a second mark that is off by one bit.
void TestProgramImage::validity_data()
{
    QTest::addColumn<int>("b510");
    QTest::addColumn<int>("b511");
    QTest::addColumn<bool>("valid");
    QTest::newRow("marks") << 0xA5 << 0x5A << true;
    QTest::newRow("all zero") << 0x00 << 0x00 << false;
    QTest::newRow("swapped") << 0x5A << 0xA5 << false;
    QTest::newRow("first only") << 0xA5 << 0x00 << false;
    QTest::newRow("second only") << 0x00 << 0x5A << false;
    QTest::newRow("near miss") << 0xA5 << 0x5B << false;
}

void TestProgramImage::validity()
{
    QFETCH(int, b510);
    QFETCH(int, b511);
    QFETCH(bool, valid);
    // The other 510 bytes hold the pattern in every row, so only the two marks can change the
    // outcome.
    ProgramImage image = patternImage();
    image.data()[510] = std::uint8_t(b510);
    image.data()[511] = std::uint8_t(b511);
    QCOMPARE(image.isValid(), valid);
}

// Only the value 1 counts as used. The rows with 2 and 0xFF guard against a plain test for
// non-zero.
void TestProgramImage::usedFlag_data()
{
    QTest::addColumn<int>("b0");
    QTest::addColumn<bool>("used");
    QTest::newRow("1") << 1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("0xFF") << 0xFF << false;
}

void TestProgramImage::usedFlag()
{
    QFETCH(int, b0);
    QFETCH(bool, used);
    ProgramImage image = patternImage();
    // The marks are made good first, so that byte 0 alone decides the result.
    image.markValid();
    image.data()[0] = std::uint8_t(b0);
    QCOMPARE(image.isUsed(), used);
}

void TestProgramImage::chunksCarryTheirBytes()
{
    const ProgramImage source = patternImage();
    ProgramImage rebuilt;
    // Chunks are copied from the last to the first, so setChunk has to place them by index and
    // cannot rely on their order of arrival.
    for (int c = ProgramImage::ChunkCount - 1; c >= 0; --c) {
        const auto chunk = source.chunk(c);
        QVERIFY(chunk.has_value());
        // The expected byte comes from the pattern formula at position 64 * c + j. Chunk 2, byte 5
        // is image byte 133, and 133 * 7 + 3 = 934 leaves 166.
        for (int j = 0; j < 64; ++j)
            QCOMPARE(int((*chunk)[j]), int(std::uint8_t((((64 * c + j) * 7) + 3) & 0xFF)));
        std::uint8_t copy[64] = {};
        QVERIFY(source.copyChunk(c, copy));
        QVERIFY(std::equal(copy, copy + 64, chunk->begin()));
        QVERIFY(rebuilt.setChunk(c, chunk->data()));
    }
    QVERIFY(rebuilt == source);

    // chunk 7 carries the validity marks at its last two bytes
    ProgramImage marked;
    marked.markValid();
    // Chunk 7 starts at byte 448, so its bytes 62 and 63 are image bytes 510 and 511.
    const auto last = marked.chunk(7);
    QCOMPARE(int((*last)[62]), 0xA5);
    QCOMPARE(int((*last)[63]), 0x5A);
}

void TestProgramImage::chunkIndexesAreChecked()
{
    ProgramImage image = patternImage();
    const ProgramImage before = image;
    std::uint8_t buf[64];
    // The fill value lets the last check of this test see whether a refused copyChunk wrote to the
    // buffer.
    std::fill(buf, buf + 64, 0xEE);
    // With eight chunks, 8 is the first index past the end; the buffer is a proper one, so only
    // the index can be at fault.
    for (int bad : {-1, 8, 9, 255}) {
        QVERIFY(!image.chunk(bad).has_value());
        QVERIFY(!image.copyChunk(bad, buf));
        QVERIFY(!image.setChunk(bad, buf));
    }
    // Here the index is good and only the pointer is null.
    QVERIFY(!image.setChunk(0, nullptr));
    QVERIFY(!image.copyChunk(0, nullptr));
    QVERIFY(image == before);
    QCOMPARE(int(buf[0]), 0xEE);
}

void TestProgramImage::fromBytesNeedsTheWholeImage()
{
    // The buffer holds 513 bytes so that the call with the longer size still points at real
    // storage. Sizes one below and one above 512 must both be refused.
    std::vector<std::uint8_t> bytes(513, 0x33);
    QVERIFY(!ProgramImage::fromBytes(bytes.data(), 511).has_value());
    QVERIFY(!ProgramImage::fromBytes(bytes.data(), 513).has_value());
    QVERIFY(!ProgramImage::fromBytes(nullptr, 512).has_value());
    // Bytes of 0x33 are not the validity marks, so success here also shows that fromBytes checks
    // the size and the pointer but not the content.
    const auto image = ProgramImage::fromBytes(bytes.data(), 512);
    QVERIFY(image.has_value());
    QCOMPARE(int(image->data()[511]), 0x33);
}

void TestProgramImage::assemblyNeedsAllChunksAndAValidTrailer()
{
    ProgramImage source = patternImage();
    // Without the marks the assembly would become complete but would still not give out an image.
    source.markValid();

    ProgramImageAssembly assembly;
    // The chunk is a temporary that lives until the end of the addChunk call, so the assembly has
    // to copy the 64 bytes and not keep the pointer.
    for (int c = 0; c < 7; ++c)
        QVERIFY(assembly.addChunk(c, source.chunk(c)->data()));
    QVERIFY(!assembly.isComplete());
    QVERIFY(!assembly.validImage().has_value());
    // Seven chunks are in, so counting a refused index as an arrival would wrongly complete the
    // assembly; isComplete is asked again below for that reason.
    QVERIFY(!assembly.addChunk(8, source.chunk(0)->data()));
    QVERIFY(!assembly.addChunk(-1, source.chunk(0)->data()));
    QVERIFY(!assembly.isComplete());

    QVERIFY(assembly.addChunk(7, source.chunk(7)->data()));
    QVERIFY(assembly.isComplete());
    QVERIFY(assembly.validImage().has_value());
    QVERIFY(*assembly.validImage() == source);

    // The same read with a broken trailer is refused.
    ProgramImage broken = source;
    broken.data()[511] = 0x00;
    // Adding chunk 7 again replaces the earlier copy. The assembly stays complete, and only the
    // mark check in validImage turns the image down.
    QVERIFY(assembly.addChunk(7, broken.chunk(7)->data()));
    QVERIFY(assembly.isComplete());
    QVERIFY(!assembly.validImage().has_value());

    // After a reset the old chunks must not count towards the next read, or two programs could be
    // mixed in one image.
    assembly.reset();
    QVERIFY(!assembly.hasChunk(0));
    QVERIFY(!assembly.validImage().has_value());
}

// These tests need no application object or event loop. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestProgramImage)
#include "tst_program_image.moc"
