/*
 * Checks how a program name is turned into a fixed field of 15 bytes and back. The codec test pins
 * down the GB18030 bytes first, because some expected values in the other tests are built with
 * that same codec. Encoding cuts on whole characters and pads with blanks; decoding stops at a
 * zero byte and drops the padding.
 */
#include "ProgramName.h"
#include "TextCodec.h"

#include <QtTest>

namespace {
// The length is passed explicitly, so a zero byte inside the field would not cut the copy short.
// As a QByteArray the field can be compared with the table cells directly.
QByteArray bytesOf(const ProgramName::Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}
}

class TestProgramName : public QObject
{
    Q_OBJECT

private slots:
    void codecIsGb18030();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void chineseNameRoundTrips();
};

void TestProgramName::codecIsGb18030()
{
    // Checked first, since the byte comparisons that follow mean nothing without a working codec.
    QVERIFY(TextCodec::isAvailable());
    // "中文" in GB18030 is D6 D0 CE C4; a character outside the BMP takes four bytes.
    QCOMPARE(TextCodec::encode(u"中文"), QByteArray::fromHex("d6d0cec4"));
    // QString stores this character as two code units, yet it has to come out as one four-byte
    // sequence.
    QCOMPARE(TextCodec::encode(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray::fromHex("9439fc36"));
    QCOMPARE(TextCodec::decode(QByteArray::fromHex("d6d0cec4")), QString::fromUtf8("中文"));
    QCOMPARE(TextCodec::encode(u"Memory 1"), QByteArray("Memory 1"));
}

void TestProgramName::encode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray(15, ' ');
    QTest::newRow("short") << QString("Pop") << QByteArray("Pop            ");
    QTest::newRow("fifteen") << QString("ABCDEFGHIJKLMNO") << QByteArray("ABCDEFGHIJKLMNO");
    // Nineteen letters go in and the first 15 stay, with no blank and no terminating zero at the
    // end.
    QTest::newRow("too many characters") << QString("ABCDEFGHIJKLMNOPQRS") << QByteArray("ABCDEFGHIJKLMNO");
    QTest::newRow("chinese") << QString::fromUtf8("流行") << (QByteArray::fromHex("c1f7d0d0") + QByteArray(11, ' '));
    // seven double-byte characters fill 14 bytes; the eighth would be cut in
    // half, so it is left out and the last byte is padding
    QTest::newRow("chinese cut on a character") << QString::fromUtf8("一二三四五六七八")
                                                << (TextCodec::encode(QString::fromUtf8("一二三四五六七")) + " ");
    // One letter, one double-byte character and twelve letters make 1 + 2 + 12 = 15 bytes, so the
    // field is filled exactly and nothing is cut.
    QTest::newRow("mixed, fits") << QString::fromUtf8("A中BCDEFGHIJKLM")
                                 << (QByteArray("A") + QByteArray::fromHex("d6d0") + "BCDEFGHIJKLM");
    QTest::newRow("mixed, last cut") << QString::fromUtf8("ABCDEFGHIJKLMN中") << QByteArray("ABCDEFGHIJKLMN ");
    // Twelve letters leave three bytes, one too few for the last character, so it is dropped whole
    // and three blanks take its place.
    QTest::newRow("four-byte character") << QString::fromUtf8("ABCDEFGHIJKL\xF0\x9F\x98\x80")
                                         << QByteArray("ABCDEFGHIJKL   ");
}

void TestProgramName::encode()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // Guards the table itself: a row typed with the wrong number of blanks fails here and not as a
    // puzzling mismatch.
    QCOMPARE(bytes.size(), 15);
    QCOMPARE(bytesOf(ProgramName::encode(name)), bytes);
}

void TestProgramName::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank padded") << QByteArray("Pop            ") << QString("Pop");
    QTest::newRow("all blank") << QByteArray(15, ' ') << QString();
    // The explicit length of 15 keeps the bytes behind the zero in the cell; without it the array
    // would end after "Ro" and the row would prove nothing.
    QTest::newRow("stops at zero") << QByteArray("Ro\0ck          ", 15) << QString("Ro");
    QTest::newRow("inner blank kept") << QByteArray("Live Hall      ") << QString("Live Hall");
    QTest::newRow("chinese") << (QByteArray::fromHex("c1f7d0d0") + QByteArray(11, ' ')) << QString::fromUtf8("流行");
}

void TestProgramName::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(ProgramName::decode(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size())), name);
}

void TestProgramName::chineseNameRoundTrips()
{
    // These names need at most 14 bytes, so none is cut and each must come back unchanged. A
    // longer name could not make the round trip.
    for (const QString &name : {QString::fromUtf8("卡拉OK模式"), QString::fromUtf8("演唱会"),
                                QString::fromUtf8("一二三四五六七"), QString("Memory 12")}) {
        const ProgramName::Bytes bytes = ProgramName::encode(name);
        QCOMPARE(ProgramName::decode(bytes.data(), int(bytes.size())), name);
    }
    // A null pointer gives an empty name even though the length says 15.
    QVERIFY(ProgramName::decode(nullptr, 15).isEmpty());
}

// The codec and the name functions work without an application object, so none is created.
QTEST_APPLESS_MAIN(TestProgramName)
#include "tst_program_name.moc"
