/*
 * Loads a made-up program image into a local device model and checks that the model answers with
 * the filter settings the image held. fixture() builds the image, and packOutputs() copies the
 * model's answers back into an image so that the two can be compared. The device getters take no
 * set argument and answer for the mode in force, so dance mode has to be switched before a set is
 * read. Each test makes its own image and models, so the tests can run in any order.
 */
#include "CLocalDevice.h"
#include "ChannelIndex.h"
#include "ProgramImage.h"

#include <QtTest>

using ProgramSet = ProgramImage::ProgramSet;
using SetField = ProgramImage::SetField;
namespace L = ProgramImageLayout;

namespace {
// fixture() walks this list in step with the rows of its flags table, so a change of order or an
// added output needs the same change there.
constexpr int TwoSetOutputs[] = {ChannelIndex::Sub, ChannelIndex::Centre, ChannelIndex::Main};
constexpr ProgramSet Sets[] = {ProgramSet::Sing, ProgramSet::Dance};

// Every output filter field of the two-set outputs holds a value of its own,
// all inside what the model accepts, so nothing is clamped on the way in.
ProgramImage fixture()
{
    ProgramImage image;
    // This has to come before the setters, which write their fields over it. The bytes run from
    // 0xB0 to 0xB6 and repeat.
    for (int i = 0; i < ProgramImage::Size; ++i)
        image.data()[i] = std::uint8_t(0xB0 + i % 7); // filler the model must ignore
    // One row per output in the order of TwoSetOutputs, one column per set, so the set values must
    // be 0 and 1. Under the mask 0x81 the rows become 0x81/0x00, 0x01/0x80 and 0x01/0x80: both
    // meaningful bits differ between the sets of every output.
    const int flags[3][2] = {{0x81, 0x7E}, {0x01, 0x80}, {0x7F, 0xFE}};
    int k = 0;
    for (const int ch : TwoSetOutputs) {
        for (const ProgramSet set : Sets) {
            const int s = int(set);
            image.setFilterFlags(ch, set, flags[k][s]);
            for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
                // For a given output and band all five arguments differ between the sets, so a
                // band taken from the wrong set cannot compare equal. The remainders keep the last
                // three below 40, 4 and 2.
                image.setPeqBand(ch, set, b,
                                 PeqBandBytes::make(10 + ch * 50 + s * 20 + b, 20 + ch * 30 + s * 15 + b * 2,
                                                    (ch * 5 + s * 3 + b) % 40, (b + s) % 4, (b + ch + s) % 2));
                // The same band differs by 5 between the sets, which is what
                // eachSetKeepsItsOwnGeqGains() relies on to notice swapped halves.
                image.setGeqGain(ch, set, b, 100 + ch * 10 + s * 5 + b);
            }
        }
        ++k;
    }
    image.setValue(SetField::SubHighPassFreq, ProgramSet::Sing, 201);
    image.setValue(SetField::SubHighPassFreq, ProgramSet::Dance, 202);
    image.setValue(SetField::SubLowPassFreq, ProgramSet::Sing, 303);
    image.setValue(SetField::SubLowPassFreq, ProgramSet::Dance, 304);
    image.setValue(SetField::SubHighPassSlope, ProgramSet::Sing, 5);
    image.setValue(SetField::SubHighPassSlope, ProgramSet::Dance, 6);
    image.setValue(SetField::SubLowPassSlope, ProgramSet::Sing, 9);
    image.setValue(SetField::SubLowPassSlope, ProgramSet::Dance, 10);
    image.setValue(SetField::CentreHighPass, ProgramSet::Sing, 41);
    image.setValue(SetField::CentreHighPass, ProgramSet::Dance, 42);
    image.setValue(SetField::CentreLowPass, ProgramSet::Sing, 17);
    image.setValue(SetField::CentreLowPass, ProgramSet::Dance, 18);
    image.markValid();
    return image;
}

// Reads the model back into an image through the device interface, one set
// at a time, as a page in that mode would see it.
void packOutputs(IDEVICE &device, ProgramImage &image)
{
    for (const ProgramSet set : Sets) {
        // The mode comes first: every getter below answers for the set it selects.
        device.setDanceMode(set == ProgramSet::Dance);
        for (const int ch : TwoSetOutputs) {
            // The byte is rebuilt from two answers alone, so its other bits come out as 0. A
            // source byte of 0x7E therefore packs as 0x00.
            image.setFilterFlags(ch, set, (device.eqBypass(ch) ? L::EqBypassBit : 0)
                                              | (device.eqMode(ch) ? L::GraphicEqBit : 0));
            for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
                image.setPeqBand(ch, set, b, device.peqBandRecord(ch, b));
                image.setGeqGain(ch, set, b, device.geqGain(ch, b));
            }
        }
        image.setValue(SetField::SubHighPassFreq, set, device.highPassFreq(ChannelIndex::Sub));
        image.setValue(SetField::SubLowPassFreq, set, device.lowPassFreq(ChannelIndex::Sub));
        image.setValue(SetField::SubHighPassSlope, set, device.highPassType(ChannelIndex::Sub));
        image.setValue(SetField::SubLowPassSlope, set, device.lowPassType(ChannelIndex::Sub));
        image.setValue(SetField::CentreHighPass, set, device.highPassFreq(ChannelIndex::Centre));
        image.setValue(SetField::CentreLowPass, set, device.lowPassFreq(ChannelIndex::Centre));
    }
    // The device is left in the Sing set, whatever mode it was in on entry.
    device.setDanceMode(false);
}
}

class TestImageModel : public QObject
{
    Q_OBJECT

private slots:
    void applyThenPackGivesTheImageBack();
    void eachSetKeepsItsOwnGeqGains();
    void otherOutputsAreLeftAlone();
};

void TestImageModel::applyThenPackGivesTheImageBack()
{
    const ProgramImage source = fixture();
    CLocalDevice model;
    model.applyImage(source);

    // Starting from a copy keeps the filler equal on both sides, so the byte comparison at the end
    // can cover the whole image.
    ProgramImage packed = source;
    // Blank what the model is to fill in, so a field it forgets shows.
    for (const int ch : TwoSetOutputs)
        for (const ProgramSet set : Sets) {
            packed.setFilterFlags(ch, set, 0);
            for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
                packed.setPeqBand(ch, set, b, PeqBandBytes());
                packed.setGeqGain(ch, set, b, 0);
            }
        }
    // The fixture gives these fields nonzero values, the smallest being 5, so a zero left here
    // after packing fails the comparison.
    for (const SetField f : {SetField::SubHighPassFreq, SetField::SubLowPassFreq, SetField::SubHighPassSlope,
                             SetField::SubLowPassSlope, SetField::CentreHighPass, SetField::CentreLowPass})
        for (const ProgramSet set : Sets)
            packed.setValue(f, set, 0);

    packOutputs(model, packed);

    for (const int ch : TwoSetOutputs) {
        for (const ProgramSet set : Sets) {
            // only bits 0 and 7 of a flags byte mean anything
            QCOMPARE(packed.filterFlags(ch, set), source.filterFlags(ch, set) & 0x81);
            // The meaningful bits have just been compared. Taking over the source byte keeps its
            // spare bits, which the model does not return, from failing the byte comparison below.
            packed.setFilterFlags(ch, set, source.filterFlags(ch, set));
        }
    }
    for (int i = 0; i < ProgramImage::Size; ++i) {
        if (packed.data()[i] != source.data()[i])
            QFAIL(qPrintable(QStringLiteral("byte %1: packed %2, source %3")
                                 .arg(i)
                                 .arg(packed.data()[i])
                                 .arg(source.data()[i])));
    }
}

// Each set ends with the gains of its own half of the image, whichever mode
// the model is in when the image arrives.
void TestImageModel::eachSetKeepsItsOwnGeqGains()
{
    const ProgramImage source = fixture();
    for (const bool danceFirst : {false, true}) {
        // A new model for each starting mode, so gains loaded in the first pass cannot hide a set
        // missed in the second.
        CLocalDevice model;
        model.setDanceMode(danceFirst);
        model.applyImage(source);
        for (const ProgramSet set : Sets) {
            model.setDanceMode(set == ProgramSet::Dance);
            for (const int ch : TwoSetOutputs)
                for (int b = 0; b < ProgramImage::bandCount(ch); ++b)
                    QCOMPARE(model.geqGain(ch, b), source.geqGain(ch, set, b));
        }
    }
}

void TestImageModel::otherOutputsAreLeftAlone()
{
    // An untouched model supplies the expected values, so the test holds no defaults of its own
    // that would need updating.
    CLocalDevice fresh;
    CLocalDevice model;
    model.applyImage(fixture());
    for (const int ch : {int(ChannelIndex::Microphone), int(ChannelIndex::Music), int(ChannelIndex::Surround)}) {
        QCOMPARE(model.eqBypass(ch), fresh.eqBypass(ch));
        QCOMPARE(model.eqMode(ch), fresh.eqMode(ch));
        QCOMPARE(model.highPassFreq(ch), fresh.highPassFreq(ch));
        for (int b = 0; b < ProgramImage::bandCount(ch); ++b) {
            QCOMPARE(model.geqGain(ch, b), fresh.geqGain(ch, b));
            QCOMPARE(model.peqBandRecord(ch, b).freqGain(), fresh.peqBandRecord(ch, b).freqGain());
        }
    }
}

QTEST_GUILESS_MAIN(TestImageModel)
#include "tst_image_model.moc"
