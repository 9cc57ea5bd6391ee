// Request frames byte for byte, and the reply receiver against byte streams.
#include "Frames.h"
#include "FrameEncoder.h"
#include "ReplyParser.h"
#include "DeviceMessage.h"

#include <QtTest>

using Bytes = std::vector<std::uint8_t>;
// Lets a byte vector travel through the QVariant that addColumn and QFETCH use.
Q_DECLARE_METATYPE(Bytes)

namespace {
// The five bytes that open a reply; the command and length bytes follow. It serves to build frames
// by hand that replyFrame would not produce.
Bytes header()
{
    return {0x44, 0x55, 0x66, 0x0A, 0x01};
}
} // namespace

// The encoder is checked against complete frames, and the receiver by feeding it a stream one byte
// at a time and then looking at the state and the data it leaves. In these streams state 14 is a
// completed reply, 13 a frame lacking its last byte, and 0 no frame in progress.
class TestLinkFrames : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<Bytes>("data");
        QTest::addColumn<Bytes>("frame");
        // The checksum starts from 1 and adds command, length and data: 1 + 0x01 + 0 = 0x02.
        QTest::newRow("probe") << 0x01 << Bytes {}
                               << Bytes {0x11, 0x22, 0x33, 0x0A, 0x01, 0x01, 0x00, 0x02, 0x44, 0x55, 0x66};
        QTest::newRow("disconnect") << 0x03 << Bytes {}
                                    << Bytes {0x11, 0x22, 0x33, 0x0A, 0x01, 0x03, 0x00, 0x04, 0x44, 0x55, 0x66};
        // 1 + 0x20 + 8 + 0xEE + 0x96 + 0x0A = 439, and its low seven bits are 0x37.
        QTest::newRow("band") << 0x20 << Bytes {0x00, 0x00, 0xEE, 0x00, 0x96, 0x00, 0x0A, 0x00}
                              << Bytes {0x11, 0x22, 0x33, 0x0A, 0x01, 0x20, 0x08, 0x00, 0x00, 0xEE, 0x00,
                                        0x96, 0x00, 0x0A, 0x00, 0x37, 0x44, 0x55, 0x66};
        // 1 + 0xC0 + 2 + 3 + 200 = 398, low seven bits 0x0E: the top bit never travels.
        QTest::newRow("centre param") << 0xC0 << Bytes {0x03, 0xC8}
                                      << Bytes {0x11, 0x22, 0x33, 0x0A, 0x01, 0xC0, 0x02, 0x03, 0xC8, 0x0E, 0x44, 0x55, 0x66};
        // 1 + 0xD3 = 212, which leaves 0x54 once the top bit is dropped.
        QTest::newRow("setup read") << 0xD3 << Bytes {}
                                    << Bytes {0x11, 0x22, 0x33, 0x0A, 0x01, 0xD3, 0x00, 0x54, 0x44, 0x55, 0x66};
    }
    void encode()
    {
        QFETCH(int, command);
        QFETCH(Bytes, data);
        QFETCH(Bytes, frame);
        auto m = DeviceMessage::create(std::uint8_t(command), 1, data.data(), data.size(), 0, 100, 2);
        QCOMPARE(FrameEncoder::encode(*m), frame);
    }

    void encodeLongestRequest()
    {
        Bytes data(255, 0xFF);
        // The size given is 300 but the buffer holds 255 bytes, so create() has to cut the size
        // before it copies.
        auto m = DeviceMessage::create(0x40, 1, data.data(), 300, 0, 200, 2);
        QCOMPARE(int(m->dataLength), 255);
        const Bytes frame = FrameEncoder::encode(*m);
        // 255 data bytes plus the 11 of an empty request. The checksum follows 7 leading bytes and
        // the data, which puts it at index 262.
        QCOMPARE(frame.size(), std::size_t(266));
        QCOMPARE(int(frame[6]), 255);
        QCOMPARE(int(frame[262]), int((1 + 0x40 + 255 + 255 * 255) & 0x7F));
    }

    // Each stream is the reply to a request of its reply command. Only a
    // whole frame of the expected length reaches replyData; anything else
    // leaves it untouched.
    void receive_data()
    {
        QTest::addColumn<Bytes>("stream");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<int>("state");
        QTest::addColumn<Bytes>("data");

        const Bytes status {0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x0A, 0x05};
        QTest::newRow("clean") << replyFrame(0x02, status) << 0x02 << 8 << 14 << status;
        QTest::newRow("request echo and noise first")
            << Bytes {0x11, 0x22, 0x33, 0x0A, 0x01, 0x02, 0x00, 0x03, 0x44, 0x55, 0x66, 0x00, 0xFF} + replyFrame(0x02, status)
            << 0x02 << 8 << 14 << status;
        // Bytes off the markers break the frame: it is no reply at all.
        QTest::newRow("noise between markers")
            << Bytes {0x44, 0x00, 0x55, 0x13, 0x66, 0x7F, 0x0A, 0x22, 0x01, 0xF6, 0x00, 0x77, 0x11, 0x00, 0x22, 0x33}
            << 0xF6 << 0 << 0 << Bytes {};

        // The 0x00 goes in at index 8, where the checksum 0x48 is due. The right value one byte
        // later does not rescue the frame.
        Bytes wrongThenRight = replyFrame(0x41, {0x05});
        wrongThenRight.insert(wrongThenRight.begin() + 8, 0x00);
        QTest::newRow("wrong checksum then right") << wrongThenRight << 0x41 << 1 << 0 << Bytes {};
        Bytes wrongOnly = replyFrame(0x41, {0x05});
        wrongOnly[8] ^= 0x01;
        QTest::newRow("wrong checksum") << wrongOnly << 0x41 << 1 << 0 << Bytes {};

        // The length byte must be what the request expects.
        QTest::newRow("surplus data") << replyFrame(0xD9, {0x10, 0x20, 0x30}) << 0xD9 << 1 << 0 << Bytes {};
        // The checksum covers just the first of the three data bytes. A receiver that stored and
        // summed only the one byte it expected would accept this frame; the length byte is what
        // rules it out.
        QTest::newRow("surplus ending in the short checksum")
            << header() + Bytes {0xD9, 0x03, 0x10, 0x20, 0x30, (1 + 0xD9 + 3 + 0x10) & 0x7F, 0x11, 0x22, 0x33}
            << 0xD9 << 1 << 0 << Bytes {};
        // A zero length is no acknowledgement when the request expects data.
        QTest::newRow("length 0 to a read") << replyFrame(0xD3, {}) << 0xD3 << 33 << 0 << Bytes {};
        QTest::newRow("one byte short") << replyFrame(0xD3, Bytes(32, 0x21)) << 0xD3 << 33 << 0 << Bytes {};
        // An acknowledgement may carry one byte nobody reads.
        QTest::newRow("data where none expected") << replyFrame(0x01, {0x09}) << 0x01 << 0 << 14 << Bytes {0x09};
        // The tolerance for an acknowledgement ends at one byte; two make it a frame of the wrong
        // length.
        QTest::newRow("two bytes where none expected") << replyFrame(0x01, {0x09, 0x08}) << 0x01 << 0 << 0 << Bytes {};
        Bytes cut = replyFrame(0x02, status);
        cut.pop_back();
        QTest::newRow("missing final byte") << cut << 0x02 << 8 << 13 << Bytes {};
        // The next byte takes the state from 14 back to 0, so whoever feeds the parser has to
        // check for completion after each byte.
        QTest::newRow("byte after completion restarts") << replyFrame(0x01, {}) + Bytes {0x00} << 0x01 << 0 << 0 << Bytes {};
        const Bytes whole = replyFrame(0x02, status);
        // Ten bytes are the header, command, length and three of the eight data bytes. The state
        // stays at 9, inside the data, and nothing has reached replyData yet.
        QTest::newRow("frame cut in the data") << Bytes(whole.begin(), whole.begin() + 10) << 0x02 << 8 << 9 << Bytes {};

        // Resynchronising: every header starts the frame over.
        const Bytes setup = {0, 0, 0, 0, 0x44, 0x55, 0x66, 0x0A, 0x01, 0xD3, 0x21, 0x3D, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                             9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        // From its fifth byte on, setup spells out a header for command 0xD3 with length 0x21. The
        // rows that use it also check that a header inside the data does not break up the frame
        // around it.
        const Bytes setupFrame = replyFrame(0xD3, setup);
        // The cut piece promises 33 data bytes and delivers 4, so the bytes it still waits for are
        // the start of the whole frame. That frame must be found all the same.
        QTest::newRow("cut reply then the whole one")
            << Bytes(setupFrame.begin(), setupFrame.begin() + 11) + setupFrame << 0xD3 << 33 << 14 << setup;
        QTest::newRow("false header in noise")
            << Bytes {0x13, 0x44, 0x55, 0x66, 0x0A, 0x01, 0xD3, 0x21, 0x00, 0x44, 0x00} + setupFrame << 0xD3 << 33 << 14
            << setup;
        QTest::newRow("another command's reply first")
            << replyFrame(0xD3, setup) + replyFrame(0xD7, Bytes(64, 0x5A)) << 0xD7 << 64 << 14 << Bytes(64, 0x5A);
        // The second frame completes anew after its first byte has ended the completed state of
        // the first.
        QTest::newRow("the same reply twice") << setupFrame + setupFrame << 0xD3 << 33 << 14 << setup;
        // A false header promising the longest frame hides nothing behind it,
        // whether its command is one the program knows or not.
        for (int other : {0x40, 0x99})
            QTest::newRow(qPrintable(QStringLiteral("false header of 0x%1, length 255").arg(other, 0, 16)))
                << header() + Bytes {std::uint8_t(other), 0xFF, 0x00} + setupFrame << 0xD3 << 33 << 14 << setup;
        // A program image may hold bytes that make up a whole frame of some
        // other reply: they are data, wherever they lie in the chunk.
        for (int at : {0, 20, 66 - 28}) {
            Bytes chunk(66, 0x07);
            chunk[0] = 5;
            chunk[1] = 3;
            // 17 data bytes and 11 around them make 28, so the offset 66 - 28 puts the inner frame
            // at the very end of the chunk.
            const Bytes inner = replyFrame(0xF6, Bytes(17, 0x31));
            // Offset 0 is moved to 2, so the two leading bytes set above keep their values.
            std::copy(inner.begin(), inner.end(), chunk.begin() + std::max(at, 2));
            QTest::newRow(qPrintable(QStringLiteral("chunk holding a frame at %1").arg(at)))
                << replyFrame(0xF1, chunk) << 0xF1 << 66 << 14 << chunk;
        }
        // The false header claims 64 data bytes, while the 0xD5 reply behind it is 58 + 11 = 69
        // bytes long. The false frame thus ends inside that reply, and the real 0xD7 reply must
        // still be received.
        QTest::newRow("a stray inside a false frame")
            << header() + Bytes {0xD7, 0x40} + replyFrame(0xD5, Bytes(58, 0x44)) + replyFrame(0xD7, Bytes(64, 0x11))
            << 0xD7 << 64 << 14 << Bytes(64, 0x11);
    }
    void receive()
    {
        QFETCH(Bytes, stream);
        QFETCH(int, command);
        QFETCH(int, replyLength);
        QFETCH(int, state);
        QFETCH(Bytes, data);
        DeviceMessage m;
        m.command = std::uint8_t(command);
        m.replyLength = std::uint8_t(replyLength);
        for (std::uint8_t b : stream)
            ReplyParser::feed(m, b);
        QCOMPARE(int(m.rxState), state);
        if (state == ReplyParser::Complete) {
            QCOMPARE(int(m.replyCommand), command);
            QCOMPARE(int(m.byteIndex), int(data.size()));
        }
        // The whole buffer is compared, not just the reply: bytes beyond the data must still be
        // zero, and after a rejected frame all of them.
        Bytes expected(m.replyData.size(), 0);
        std::copy(data.begin(), data.end(), expected.begin());
        QCOMPARE(Bytes(m.replyData.begin(), m.replyData.end()), expected);
    }

    // Whole frames that answer something else than the request are handed
    // on as command and data: late answers to reads still awaited.
    void framesOfOtherRequestsAreKept()
    {
        const Bytes entry7 = Bytes {7} + Bytes(16, 0x41);
        const Bytes entry9 = Bytes {9} + Bytes(16, 0x42);
        const Bytes setup(33, 0x05);
        DeviceMessage m;
        m.command = 0xF6;
        m.replyLength = 17;
        // One leading data byte of the reply has to repeat the request's. The reply for entry 7
        // matches in command and length, but the request asked for 9, so it counts as a stray.
        m.replyEchoes = 1;
        m.dataLength = 1;
        m.data[0] = 9;
        for (std::uint8_t b : replyFrame(0xF6, entry7) + replyFrame(0xD3, setup) + replyFrame(0xF6, entry9))
            ReplyParser::feed(m, b);
        QCOMPARE(int(m.rxState), int(ReplyParser::Complete));
        QCOMPARE(Bytes(m.replyData.begin(), m.replyData.begin() + 17), entry9);
        QCOMPARE(int(m.strayReplies), 2);
        // Each kept frame is its command byte followed by the data, without length or checksum, in
        // order of arrival.
        const std::vector<Bytes> others {Bytes {0xF6} + entry7, Bytes {0xD3} + setup};
        QCOMPARE(m.otherFrames, others);
    }

    void longestReplyStaysInside()
    {
        Bytes data(255, 0x5A);
        DeviceMessage m;
        m.command = 0x7E;
        m.replyLength = 255;
        // The 300 bytes after the frame have the same value as the data. Index 255 staying 0 shows
        // that neither the frame nor what follows writes past the 255th data byte.
        for (std::uint8_t b : replyFrame(0x7E, data) + Bytes(300, 0x5A))
            ReplyParser::feed(m, b);
        QCOMPARE(int(m.replyData[254]), 0x5A);
        QCOMPARE(int(m.replyData[255]), 0);
    }
};

// The parser and encoder work on plain memory, so no application object is needed.
QTEST_APPLESS_MAIN(TestLinkFrames)
#include "tst_linkframes.moc"
