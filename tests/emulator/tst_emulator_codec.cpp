// The emulator's own framing and the unit's answers, without a line.
#include "FrameCodec.h"
#include "RequestParser.h"
#include "UnitState.h"

#include <QTest>

#include <set>

using unitemu::Bytes;
// Lets QTest keep Bytes in its data tables: addColumn and QFETCH pass each cell through the
// meta-type system, which has to know the type first.
Q_DECLARE_METATYPE(unitemu::Bytes)

class TestEmulatorCodec : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills a table, and its partner then
    // runs once for every row of it.
    void requestFrames_data();
    void requestFrames();
    void replyMirrorsRequest();
    void parserFindsFramesInAnyStream();
    void parserRejectsBrokenFrames();
    void parserGivesUpHalfFrames();
    void everyCommandAnswersWithItsLength_data();
    void everyCommandAnswersWithItsLength();
    void shortRequestsAndUnknownCommandsGetNoAnswer();
    void defaultsAreAWorkingUnit();
    void lockNeedsThePassword();
    void storeRecallDelete();
    void chunkWritesLandInTheImage();
};

// The expected frames are written out byte by byte, not computed, so that a change of layout in
// the builder can't also change the expectation.
void TestEmulatorCodec::requestFrames_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<Bytes>("data");
    QTest::addColumn<Bytes>("frame");
    QTest::newRow("probe") << 0x01 << Bytes{}
                           << Bytes{0x11, 0x22, 0x33, 0x0A, 0x01, 0x01, 0x00, 0x02, 0x44, 0x55, 0x66};
    QTest::newRow("disconnect") << 0x03 << Bytes{}
                                << Bytes{0x11, 0x22, 0x33, 0x0A, 0x01, 0x03, 0x00, 0x04, 0x44, 0x55, 0x66};
    // The one row with data, so length and data both enter the checksum: 1 + 0x20 + 8 + 0xEE +
    // 0x96 + 0x0A = 439, and 439 & 0x7F = 55 = 0x37.
    QTest::newRow("band") << 0x20 << Bytes{0x00, 0x00, 0xEE, 0x00, 0x96, 0x00, 0x0A, 0x00}
                          << Bytes{0x11, 0x22, 0x33, 0x0A, 0x01, 0x20, 0x08, 0x00, 0x00, 0xEE, 0x00,
                                   0x96, 0x00, 0x0A, 0x00, 0x37, 0x44, 0x55, 0x66};
}

void TestEmulatorCodec::requestFrames()
{
    QFETCH(int, command);
    QFETCH(Bytes, data);
    QFETCH(Bytes, frame);
    QCOMPARE(unitemu::frame::buildRequest(static_cast<std::uint8_t>(command), data), frame);
    // The checksum stands just before the three end bytes, so it is found four from the back
    // whatever the data length.
    QCOMPARE(unitemu::frame::checksum(static_cast<std::uint8_t>(command), data), frame[frame.size() - 4]);
}

void TestEmulatorCodec::replyMirrorsRequest()
{
    QCOMPARE(unitemu::frame::buildReply(0x01, {}),
             (Bytes{0x44, 0x55, 0x66, 0x0A, 0x01, 0x01, 0x00, 0x02, 0x11, 0x22, 0x33}));
    // The connect answer 01 00 01 01 00 00 0A 05: 1 + 2 + 8 + 18 = 29.
    const Bytes reply = unitemu::frame::buildReply(0x02, {0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x0A, 0x05});
    // Eight data bytes plus eleven of framing: seven up to and including the length, one checksum
    // and three end bytes.
    QCOMPARE(reply.size(), std::size_t(19));
    // Data starts at index 7, so the checksum behind eight data bytes is at 7 + 8 = 15.
    QCOMPARE(int(reply[15]), 29);
    // The checksum keeps 7 bits.
    QCOMPARE(int(unitemu::frame::checksum(0xF0, Bytes(66, 0xFF))), (1 + 0xF0 + 66 + 66 * 0xFF) & 0x7F);
}

void TestEmulatorCodec::parserFindsFramesInAnyStream()
{
    const Bytes a = unitemu::frame::buildRequest(0xF1, {3, 7});
    const Bytes b = unitemu::frame::buildRequest(0x02, {});
    // Noise (including parts of a start sequence), then two frames back to back.
    Bytes stream = {0x00, 0x11, 0x22, 0x44, 0x11, 0x22, 0x33, 0x0A, 0x13};
    // The noise ends in 11 22 33 0A 13, a start sequence that goes wrong only at its fifth byte,
    // so the parser must drop a nearly complete match and still catch the real start right behind
    // it.
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), b.begin(), b.end());
    // The same 33 bytes are fed singly, in threes and in one go, each time to a fresh parser. The
    // result must not depend on where the reads happen to cut the stream.
    for (std::size_t piece : {std::size_t(1), std::size_t(3), stream.size()}) {
        unitemu::RequestParser parser;
        std::vector<unitemu::ParsedRequest> out;
        for (std::size_t i = 0; i < stream.size(); i += piece)
            parser.feed(stream.data() + i, std::min(piece, stream.size() - i), out);
        QCOMPARE(out.size(), std::size_t(2));
        QCOMPARE(int(out[0].command), 0xF1);
        QCOMPARE(out[0].data, (Bytes{3, 7}));
        QVERIFY(out[0].checksumOk);
        QCOMPARE(int(out[1].command), 0x02);
        QVERIFY(out[1].data.empty());
        // Nothing may be left pending after the last end byte, or a later request would be judged
        // together with old bytes.
        QVERIFY(!parser.hasPartial());
    }
}

void TestEmulatorCodec::parserRejectsBrokenFrames()
{
    Bytes bad = unitemu::frame::buildRequest(0xD3, {});
    // With no data the checksum is at index 7; flipping its lowest bit leaves the framing whole
    // and only the sum wrong.
    bad[7] ^= 0x01;
    Bytes noEnd = unitemu::frame::buildRequest(0xD5, {});
    // Without its last byte, this frame has the first byte of the next one where its own end
    // should be. The parser must not lose that byte when it rejects the frame.
    noEnd.pop_back();
    const Bytes good = unitemu::frame::buildRequest(0xD7, {});
    Bytes stream = bad;
    stream.insert(stream.end(), noEnd.begin(), noEnd.end());
    stream.insert(stream.end(), good.begin(), good.end());
    unitemu::RequestParser parser;
    std::vector<unitemu::ParsedRequest> out;
    parser.feed(stream.data(), stream.size(), out);
    // The bad checksum is reported, the frame without its end is skipped,
    // and the good one behind it is found.
    QCOMPARE(out.size(), std::size_t(2));
    QCOMPARE(int(out[0].command), 0xD3);
    QVERIFY(!out[0].checksumOk);
    QCOMPARE(int(out[1].command), 0xD7);
    QVERIFY(out[1].checksumOk);
}

void TestEmulatorCodec::parserGivesUpHalfFrames()
{
    // A sender that stopped after the length byte of a long frame.
    const Bytes half = {0x11, 0x22, 0x33, 0x0A, 0x01, 0xF0, 66, 1, 2};
    // The half frame promises 7 + 66 + 4 = 77 bytes, but only 9 + 11 = 20 arrive in all, so this
    // whole request is at first taken for data of the unfinished one.
    const Bytes good = unitemu::frame::buildRequest(0x02, {});
    unitemu::RequestParser parser;
    std::vector<unitemu::ParsedRequest> out;
    parser.feed(half.data(), half.size(), out);
    parser.feed(good.data(), good.size(), out);
    QVERIFY(out.empty()); // still waiting for 66 data bytes
    // Giving up drops the false start but searches the bytes gathered behind it again, which is
    // how the swallowed request comes out.
    parser.abandonPartial(out);
    QCOMPARE(out.size(), std::size_t(1));
    QCOMPARE(int(out[0].command), 0x02);
}

void TestEmulatorCodec::everyCommandAnswersWithItsLength_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("dataLength");
    QTest::addColumn<int>("replyLength");
    // Each row holds a command, the length of its request data and the length of its answer's
    // data. A 0 in the last column still means an answer, one with an empty data part.
    const int table[][3] = {
        {0x00, 0, 15}, {0x01, 0, 0},  {0x02, 0, 8},  {0x03, 0, 0},  {0x05, 0, 0},  {0x10, 6, 0},
        {0x12, 65, 1}, {0x13, 20, 0}, {0x14, 0, 8},  {0x20, 8, 0},  {0x21, 3, 1},  {0x22, 5, 0},
        {0x28, 2, 0},  {0x29, 2, 0},  {0x2A, 2, 0},  {0x2B, 2, 0},  {0x2C, 2, 0},  {0x2D, 2, 0},
        {0x2E, 2, 0},  {0x30, 2, 0},  {0x31, 2, 0},  {0x32, 2, 0},  {0x33, 2, 0},  {0x34, 2, 0},
        {0x40, 2, 0},  {0x40, 15, 0}, {0x41, 0, 39}, {0x70, 2, 0},  {0x80, 2, 0},  {0x90, 2, 0},
        {0xB0, 2, 0},  {0xC0, 2, 0},  {0xD0, 2, 0},  {0xD1, 2, 0},  {0xD2, 33, 0}, {0xD3, 0, 33},
        {0xD4, 58, 0}, {0xD5, 0, 58}, {0xD6, 64, 0}, {0xD7, 0, 64}, {0xD9, 2, 1},  {0xDB, 0, 64},
        {0xF0, 66, 0}, {0xF1, 2, 66}, {0xF2, 16, 0}, {0xF3, 1, 0},  {0xF4, 1, 0},  {0xF5, 13, 0},
        {0xF6, 1, 17},
    };
    // The length is part of the row name because 0x40 is listed twice, with 2 and with 15 data
    // bytes.
    for (const auto &row : table)
        QTest::addRow("0x%02X/%d", row[0], row[1]) << row[0] << row[1] << row[2];
}

void TestEmulatorCodec::everyCommandAnswersWithItsLength()
{
    QFETCH(int, command);
    QFETCH(int, dataLength);
    QFETCH(int, replyLength);
    unitemu::UnitState unit;
    Bytes reply;
    // The data is filled with ones, so commands that take a program or chunk number get one that
    // exists, such as program 1 and chunk 1 for 0xF1.
    QVERIFY(unit.handle(static_cast<std::uint8_t>(command), Bytes(static_cast<std::size_t>(dataLength), 1), reply));
    QCOMPARE(int(reply.size()), replyLength);
}

// Here handle returns false, which is different from true with an empty reply: false means that no
// answer is due at all. The first two requests are each one byte short of their table length.
void TestEmulatorCodec::shortRequestsAndUnknownCommandsGetNoAnswer()
{
    unitemu::UnitState unit;
    Bytes reply;
    QVERIFY(!unit.handle(0xF1, {3}, reply));
    QVERIFY(!unit.handle(0xF0, Bytes(65, 0), reply));
    QVERIFY(!unit.handle(0x77, {}, reply));
}

void TestEmulatorCodec::defaultsAreAWorkingUnit()
{
    unitemu::UnitState unit;
    Bytes status;
    QVERIFY(unit.handle(0x02, {}, status));
    QCOMPARE(int(status[6]), 10);
    // Or-ing the two lock bytes checks both at once: the result is 0 only if neither has a bit
    // set.
    QCOMPARE(int(status[0]) | int(status[1]), 0);
    std::set<Bytes> distinct;
    // Slots 1 to 45 are the stored programs; slot 0 is the current one and is looked at separately
    // below.
    for (int p = 1; p <= 45; ++p) {
        const Bytes &image = unit.programs[static_cast<std::size_t>(p)];
        QCOMPARE(image.size(), std::size_t(512));
        QCOMPARE(int(image[510]), 0xA5);
        QCOMPARE(int(image[511]), 0x5A);
        QCOMPARE(int(image[0]), 1);
        // A set drops duplicates, so its size of 45 at the end proves that no two stored programs
        // are alike.
        distinct.insert(image);
        Bytes entry;
        QVERIFY(unit.handle(0xF6, {static_cast<std::uint8_t>(p)}, entry));
        // The answer to 0xF6 is the program number, a byte telling whether the slot is used, and
        // 15 characters of name: 17 bytes together.
        QCOMPARE(int(entry[0]), p);
        QCOMPARE(int(entry[1]), 1);
        QVERIFY(entry[2] != ' ');
    }
    QCOMPARE(distinct.size(), std::size_t(45));
    QCOMPARE(unit.programs[0][510], std::uint8_t(0xA5));
}

void TestEmulatorCodec::lockNeedsThePassword()
{
    unitemu::UnitState unit;
    Bytes reply;
    // Sends the two lock bytes and exactly four password characters, hence the padding with
    // spaces. A refused request is also answered with empty data, so only the status bytes show
    // whether it took effect.
    auto request = [&](std::uint8_t a, std::uint8_t b, const char *pw) {
        Bytes data = {a, b};
        data.insert(data.end(), pw, pw + 4);
        QVERIFY(unit.handle(0x10, data, reply));
        QVERIFY(reply.empty());
    };
    request(0x10, 0x00, "ab  ");
    QCOMPARE(int(unit.status[0]), 0x10);
    request(0x00, 0x00, "xy  "); // wrong password: still locked
    QCOMPARE(int(unit.status[0]), 0x10);
    request(0x1E, 0xF6, "xy  "); // relocking needs it too
    QCOMPARE(int(unit.status[0]), 0x10);
    QCOMPARE(int(unit.status[1]), 0x00);
    request(0x00, 0x00, "ab  ");
    QCOMPARE(int(unit.status[0]) | int(unit.status[1]), 0);
    request(0x1E, 0xF6, "1234"); // unlocked: any password locks
    Bytes status;
    // Asked through the connect command this time, to show that its answer carries the same lock
    // bytes.
    QVERIFY(unit.handle(0x02, {}, status));
    QCOMPARE(int(status[0]), 0x1E);
    QCOMPARE(int(status[1]), 0xF6);
}

void TestEmulatorCodec::storeRecallDelete()
{
    unitemu::UnitState unit;
    Bytes reply;
    Bytes store = {5};
    const char name[] = "Karaoke night  ";
    // The 15 characters are copied without the terminating zero, which makes 16 data bytes with
    // the slot number.
    store.insert(store.end(), name, name + 15);
    // Alters the current program first, so that the comparison after storing can't succeed on
    // contents that were there before.
    unit.programs[0][16] = 61;
    QVERIFY(unit.handle(0xF2, store, reply));
    QCOMPARE(unit.programs[5], unit.programs[0]);
    QVERIFY(unit.handle(0xF6, {5}, reply));
    QCOMPARE(Bytes(reply.begin() + 2, reply.end()), Bytes(name, name + 15));

    QVERIFY(unit.handle(0xF3, {40}, reply));
    QCOMPARE(unit.programs[0], unit.programs[40]);

    QVERIFY(unit.handle(0xF4, {40}, reply));
    QVERIFY(unit.handle(0xF6, {40}, reply));
    QCOMPARE(int(reply[1]), 0);
    // Kept to show that recalling the slot just emptied leaves the current program as it was.
    const Bytes current = unit.programs[0];
    QVERIFY(unit.handle(0xF3, {40}, reply)); // an empty slot is not recalled
    QCOMPARE(unit.programs[0], current);
    QVERIFY(unit.handle(0xF2, {0, 'x'}, reply) == false); // too short
    QVERIFY(unit.handle(0xF4, {200}, reply));             // no such program: nothing happens
}

void TestEmulatorCodec::chunkWritesLandInTheImage()
{
    unitemu::UnitState unit;
    // A write is the program number, the chunk number and 64 bytes; eight such chunks, 0 to 7,
    // make up the 512-byte image.
    Bytes write = {7, 3};
    for (int i = 0; i < 64; ++i)
        write.push_back(static_cast<std::uint8_t>(i));
    Bytes reply;
    QVERIFY(unit.handle(0xF0, write, reply));
    QVERIFY(unit.handle(0xF1, {7, 3}, reply));
    // The read answer repeats both numbers ahead of the chunk, so it equals the write request byte
    // for byte.
    QCOMPARE(reply, write);
    // Chunk 3 starts at 3 * 64 = 192, so its byte 10 lies at 202 of the image and holds the
    // counter value 10.
    QCOMPARE(int(unit.programs[7][3 * 64 + 10]), 10);
    // Out of range numbers change nothing and read as zeros.
    write[0] = 46;
    QVERIFY(unit.handle(0xF0, write, reply));
    QVERIFY(unit.handle(0xF1, {46, 3}, reply));
    QCOMPARE(Bytes(reply.begin() + 2, reply.end()), Bytes(64, 0));
    // Chunk 8 is one past the last, yet the request is answered and the number comes back
    // unchanged.
    QVERIFY(unit.handle(0xF1, {7, 8}, reply));
    QCOMPARE(int(reply[1]), 8);
}

// No application object is created: these tests call the codec, parser and unit state directly and
// need no event loop.
QTEST_APPLESS_MAIN(TestEmulatorCodec)
#include "tst_emulator_codec.moc"
