/*
 * Checks how CLocalDevice keeps programs in its store and moves them to and from a file in 16-byte
 * records. Values go in through the model's setters, storeProgram captures them and recallProgram
 * brings them back, so a recall shows what the store kept. The layout and range tests read or
 * plant raw records, and the file tests attach streams of their own to control how many bytes can
 * be moved. Each test builds its own model, so none depends on another.
 */
#include "CLocalDevice.h"
#include "CLocalProgramStore.h"
#include "OutputChannelRecord.h"

#include <QtTest>

#include <cstdio>

namespace {
// The explicit length keeps zero bytes in the result, which a conversion from a null-terminated
// string would cut off.
QByteArray record(CLocalDevice &model, int prog, int rec)
{
    unsigned char out[16];
    model.programRecord(prog, rec, out);
    return QByteArray(reinterpret_cast<char *>(out), 16);
}

// All 16 bytes are in use, with the digit last and no terminator, so a copy that loses the final
// byte fails the comparison.
const unsigned char Name[16] = {'S', 'o', 'n', 'g', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '1'};
}

class TestModelStore : public QObject
{
    Q_OBJECT

private slots:
    void freshStore();
    void storeAndRecallRoundTrip();
    void recordLayout();
    void recallUnusedProgram();
    void fileTransfers();
    void shortReadLeavesFileAndStore();
    void shortWriteStopsAtTheFailedRecord();
    void valuesFromAFileAreKeptInRange();
};

void TestModelStore::freshStore()
{
    CLocalDevice model;
    QVERIFY(model.isProgramUsed(0));
    for (int prog = 1; prog < CLocalProgramStore::ProgramCount; ++prog)
        QVERIFY(!model.isProgramUsed(prog));
    // No file: every transfer fails at once, although opening claims success.
    QVERIFY(model.openProgramFile(QStringLiteral("/nonexistent/x.pro"), 1));
    // A caller learns of a bad path only from the result of a transfer like this one.
    QVERIFY(!model.writeProgramToFile(1));
    QVERIFY(!model.readProgramFromFile(1));
    QVERIFY(!model.readAllProgramsFromFile());
    QVERIFY(!model.writeAllProgramsToFile());
    QVERIFY(!model.writeProgramRecordToFile(1, 0));
}

void TestModelStore::storeAndRecallRoundTrip()
{
    CLocalDevice model;
    const int ch = 3;
    model.setOutChLevel(ch, 61);
    model.setOutChSettingH(ch, 62);
    model.setOutChSettingI(ch, 1234);
    model.setOutChSettingG(ch, 63);
    model.setHighPassFreq(ch, 300);
    model.setHighPassTypeQuiet(ch, 5);
    model.setLowPassFreq(ch, 394);
    model.setLowPassType(ch, 6);
    model.setOutChSettingA(ch, 1);
    model.setOutChSettingF(ch, 6);
    // Bit 4 of the type byte is the bypass and the bits below it are the type: band 3 gets 3 + 16
    // = 0x13 and must come back as type 3 with the bypass on.
    for (int b = 0; b < 6; ++b)
        model.setPeqBandPackedBypass(ch, b, (100 + b) | ((140 + b) << 16), (20 + b) | ((b % 4 + 16 * (b & 1)) << 8));
    model.setEqMode(ch, 1);
    model.setEqBypass(ch, 1);
    model.setGeqGain(ch, 0, 99);
    model.storeProgram(5, Name);
    QVERIFY(model.isProgramUsed(5));

    // Change everything, then recall.
    model.resetOutputChannel(ch);
    model.resetPeq(ch);
    // Leaves 1 in all six bands as a mark of what the recall skips: band 5 still reads 1
    // afterwards, not the 105 it had when the program was stored.
    for (int b = 0; b < 6; ++b)
        model.setPeqBandPacked(ch, b, 1 | (1 << 16), 1);
    model.setGeqGain(ch, 0, 77);
    model.setEqMode(ch, 0);
    model.recallProgram(5);

    QCOMPARE(int(model.outChLevel(ch)), 61);
    QCOMPARE(int(model.outChSettingH(ch)), 62);
    QCOMPARE(model.outChSettingI(ch), 1234u);
    QCOMPARE(int(model.outChSettingG(ch)), 63);
    QCOMPARE(model.highPassFreq(ch), 300);
    QCOMPARE(model.lowPassFreq(ch), 394);
    QCOMPARE(int(model.outChSettingA(ch)), 1);
    QCOMPARE(int(model.outChSettingF(ch)), 6);
    for (int b = 0; b < 5; ++b) {
        QCOMPARE(model.peqFreq(ch, b), 100 + b);
        QCOMPARE(model.peqGain(ch, b), 140 + b);
        QCOMPARE(int(model.peqQ(ch, b)), 20 + b);
        QCOMPARE(int(model.peqType(ch, b)), b % 4);
        QCOMPARE(int(model.peqBypass(ch, b)), b & 1);
    }
    // Band 5, the EQ switches and the GEQ gains are not stored.
    QCOMPARE(model.peqFreq(ch, 5), 1);
    QCOMPARE(int(model.eqMode(ch)), 0);
    QCOMPARE(model.geqGain(ch, 0), 77);

    unsigned char name[16];
    model.programName(5, name);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(name), 16), QByteArray(reinterpret_cast<const char *>(Name), 16));
}

void TestModelStore::recordLayout()
{
    CLocalDevice model;
    model.setSetupByteChecked(29, 60); // no gain limit on the music bands
    model.setPeqBandPackedBypass(1, 0, 394 | (270 << 16), 7 | (0x12 << 8));
    model.setHighPassFreq(1, 200);
    unsigned char spaces[16];
    memset(spaces, ' ', 16);
    model.storeProgram(2, spaces);

    // Channel 1 has its bands from record 4 on and its other settings in record 6. Values that may
    // exceed 127 take two bytes, the high part first.
    const QByteArray bands = record(model, 2, 4);
    QCOMPARE(int(bands[0]), 3); // 394 = 3 * 128 + 10
    QCOMPARE(int(bands[1]), 10);
    QCOMPARE(int(bands[2]), 2); // 270 = 2 * 128 + 14
    QCOMPARE(int(bands[3]), 14);
    QCOMPARE(int(bands[4]), 7);
    QCOMPARE(int(bands[5]), 0x12);
    // Five stored bands of 6 bytes fill 30 of the 32 bytes in records 4 and 5, which leaves these
    // two at zero.
    QCOMPARE(record(model, 2, 5).mid(14), QByteArray(2, '\0'));
    const QByteArray settings = record(model, 2, 6);
    QCOMPARE(int(settings[0]), 80);  // level
    QCOMPARE(int(settings[4]), 1);   // 200 = 1 * 128 + 72
    QCOMPARE(int(settings[5]), 72);
    QCOMPARE(int(settings[10]), 30); // setting A
    QCOMPARE(record(model, 2, 24), QByteArray(16, ' '));
    const QByteArray info = record(model, 2, 25);
    QCOMPARE(int(info[4]), 90);
    // A program stored with a blank name is used and answers the blanks.
    QVERIFY(model.isProgramUsed(2));
    unsigned char name[16];
    model.programName(2, name);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(name), 16), QByteArray(16, ' '));
}

void TestModelStore::recallUnusedProgram()
{
    CLocalDevice model;
    model.setOutChLevel(0, 33);
    model.storeProgram(4, Name);
    // Clearing the flag hides the name but keeps the stored values, so the recall below still
    // brings back level 33.
    model.clearProgramUsed(4);
    model.setOutChLevel(0, 80);
    model.recallProgram(4);
    QCOMPARE(int(model.outChLevel(0)), 33);
    unsigned char name[16];
    model.programName(4, name);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(name), 16), QByteArray(16, ' '));
}

void TestModelStore::fileTransfers()
{
    CLocalDevice model;
    model.setOutChLevel(0, 44);
    model.storeProgram(3, Name);
    std::FILE *file = std::tmpfile();
    QVERIFY(file);
    model.attachProgramFile(file);
    QVERIFY(model.writeProgramToFile(3));
    QCOMPARE(std::ftell(file), long(CLocalProgramStore::ProgramSize));
    QVERIFY(model.writeAllProgramsToFile());
    // One program from the single write and 16 from the whole-store write make 17.
    QCOMPARE(std::ftell(file), long(CLocalProgramStore::ProgramSize * 17));

    // A stream must be repositioned between writing and reading. The store then gets level 80, so
    // the 44 recalled below can only come from the file.
    std::rewind(file);
    model.clearProgramUsed(3);
    model.setOutChLevel(0, 80);
    model.storeProgram(3, Name); // now holds level 80
    QVERIFY(model.readProgramFromFile(3));
    model.recallProgram(3);
    QCOMPARE(int(model.outChLevel(0)), 44);
    QVERIFY(model.isProgramUsed(3));
    // Continues where the single read stopped, at the second program in the file, and uses up the
    // remaining 16.
    QVERIFY(model.readAllProgramsFromFile());
    // The whole-store file holds programs 1 to 16: program 1 was stored unused.
    QVERIFY(!model.isProgramUsed(1));
    QVERIFY(model.isProgramUsed(3));
    QVERIFY(!model.readProgramRecordFromFile(0, 0)); // end of file
    model.closeProgramFile();
    QVERIFY(!model.writeProgramToFile(3));
}

void TestModelStore::shortReadLeavesFileAndStore()
{
    CLocalDevice model;
    std::FILE *file = std::tmpfile();
    QVERIFY(file);
    // One full record and 4 bytes of the next. The full one is stored at once, while the partial
    // one changes nothing and the position ends at 16, in front of the odd bytes.
    const QByteArray data(20, 'x');
    std::fwrite(data.constData(), 1, data.size(), file);
    std::rewind(file);
    model.attachProgramFile(file);
    const QByteArray before = record(model, 6, 1);
    QVERIFY(!model.readProgramFromFile(6));
    QCOMPARE(record(model, 6, 0), QByteArray(16, 'x'));
    QCOMPARE(record(model, 6, 1), before);
    QCOMPARE(std::ftell(file), 16L);
}

void TestModelStore::shortWriteStopsAtTheFailedRecord()
{
    CLocalDevice model;
    // Holds one record and 4 bytes more, so the second record, which would end at byte 32, cannot
    // fit.
    char room[20] = {};
    std::FILE *file = fmemopen(room, sizeof room, "w");
    QVERIFY(file);
    setvbuf(file, nullptr, _IONBF, 0); // let the second record fail at once
    model.attachProgramFile(file);
    QVERIFY(!model.writeProgramToFile(1));
    QCOMPARE(std::ftell(file), 16L);
    QVERIFY(!model.writeAllProgramsToFile());
}

void TestModelStore::valuesFromAFileAreKeptInRange()
{
    CLocalDevice model;
    // A pair of 127s decodes to 127 * 128 + 127 = 16383, which the recall brings down to 394 as a
    // frequency and 270 as a gain. Q 200 becomes 39, and 0x1F splits into type 15 and bypass 1.
    unsigned char bands[16] = {127, 127, 127, 127, 200, 0x1F};
    model.setProgramRecord(7, 0, bands);
    // Bytes 4 and 5 carry the high-pass frequency, bytes 7 and 8 the low-pass one.
    unsigned char settings[16] = {0, 0, 0, 0, 127, 127, 0, 127, 127};
    model.setProgramRecord(7, 2, settings);
    model.recallProgram(7);
    QCOMPARE(model.peqFreq(0, 0), 394);
    QCOMPARE(model.peqGain(0, 0), 270);
    QCOMPARE(int(model.peqQ(0, 0)), 39);
    QCOMPARE(int(model.peqType(0, 0)), 15);
    QCOMPARE(int(model.peqBypass(0, 0)), 1);
    QCOMPARE(model.highPassFreq(0), 394);
    QCOMPARE(model.lowPassFreq(0), 394);
}

QTEST_GUILESS_MAIN(TestModelStore)
#include "tst_model_store.moc"
