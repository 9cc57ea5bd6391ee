/*
 * Checks how a picture becomes the 132 by 32 one-bit logo. A dark pixel at x, y sets bit y % 8 of
 * byte y / 8 * 132 + x, so a byte holds eight rows of one column and four such pages make 528
 * bytes. Data rows vary the pixels, the colours and the picture size given to fromImage; the last
 * slot covers setLogoBit, which counts the bits of a byte from the top instead.
 */
#include "LogoBitmap.h"

#include <QImage>
#include <QTest>

#include <vector>

namespace {
struct Dark {
    int x;
    int y;
};
using Darks = std::vector<Dark>;
using Bytes = QVector<int>;   // pairs of index and expected byte; every other byte is 0

QImage whitePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
}

Q_DECLARE_METATYPE(Darks)

class TestLogoBitmap : public QObject
{
    Q_OBJECT
private slots:
    void packsDarkPixels_data()
    {
        QTest::addColumn<Darks>("darks");
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("white") << Darks{} << Bytes{};
        QTest::newRow("top left is bit 0") << Darks{{0, 0}} << Bytes{0, 0x01};
        QTest::newRow("row 7 is bit 7") << Darks{{0, 7}} << Bytes{0, 0x80};
        // Row 8 opens the second page: 1 * 132 + 5 = 137, bit 0.
        QTest::newRow("second page") << Darks{{5, 8}} << Bytes{137, 0x01};
        QTest::newRow("bottom right") << Darks{{131, 31}} << Bytes{527, 0x80};
        // Rows 17 and 18 are bits 1 and 2 of the third page, 0x02 + 0x04, in byte 2 * 132 + 10.
        QTest::newRow("one column, two rows") << Darks{{10, 17}, {10, 18}} << Bytes{264 + 10, 0x06};
        QTest::newRow("last column of page 0") << Darks{{131, 3}} << Bytes{131, 0x08};
    }

    void packsDarkPixels()
    {
        QFETCH(Darks, darks);
        QFETCH(Bytes, bytes);
        QImage picture = whitePicture(LogoBitmap::Width, LogoBitmap::Height);
        for (const Dark &d : darks)
            picture.setPixel(d.x, d.y, qRgb(0, 0, 0));
        LogoBitmap::Bitmap expected{};
        for (int i = 0; i < bytes.size(); i += 2)
            expected[std::size_t(bytes[i])] = std::uint8_t(bytes[i + 1]);
        // The whole bitmap is compared, so a stray bit anywhere fails too.
        QVERIFY(LogoBitmap::fromImage(picture) == expected);
    }

    void grayThreshold_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<bool>("dark");
        // The weights 11, 16 and 5 add up to 32, so a gray keeps its own value and the limit lies
        // between 252 and 253.
        QTest::newRow("253 gray is white") << qRgb(253, 253, 253) << false;
        QTest::newRow("252 gray is dark") << qRgb(252, 252, 252) << true;
        // (11 * 255 + 16 * 255 + 5 * 150) / 32 = 238: blue weighs little.
        QTest::newRow("yellowish is dark") << qRgb(255, 255, 150) << true;
        // (11 * 240 + 16 * 255 + 5 * 255) / 32 = 249.
        QTest::newRow("pale cyan is dark") << qRgb(240, 255, 255) << true;
        QTest::newRow("pure white") << qRgb(255, 255, 255) << false;
    }

    void grayThreshold()
    {
        QFETCH(QRgb, colour);
        QFETCH(bool, dark);
        QImage picture = whitePicture(LogoBitmap::Width, LogoBitmap::Height);
        picture.setPixel(3, 2, colour);
        // Column 3 of the first page is byte 3, and row 2 is bit 2, 0x04.
        QCOMPARE(int(LogoBitmap::fromImage(picture)[3]), dark ? 0x04 : 0);
    }

    void pictureSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(100, 20);
        QTest::newRow("larger") << QSize(300, 100);
        QTest::newRow("exact") << QSize(132, 32);
        QTest::newRow("no picture") << QSize(0, 0);
    }

    void pictureSizes()
    {
        QFETCH(QSize, size);
        // The empty size stands for a null image, which must still give a full bitmap.
        const QImage picture = size.isEmpty() ? QImage() : whitePicture(size.width(), size.height());
        const LogoBitmap::Bitmap bitmap = LogoBitmap::fromImage(picture);
        for (int y = 0; y < LogoBitmap::Height; ++y)
            for (int x = 0; x < LogoBitmap::Width; ++x) {
                const bool dark = (bitmap[std::size_t(y / 8 * 132 + x)] >> (y % 8)) & 1;
                // What the picture does not cover comes out dark: at 100 by 20 that is every pixel
                // from column 100 or row 20 on, and with no picture all of them.
                const bool outside = x >= size.width() || y >= size.height();
                if (dark != outside)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
    }

    void setLogoBitStaysInside()
    {
        // One byte more than the logo needs, to catch a write past the end. The 528 bytes hold
        // bits 0 to 4223, so 4224 would land in the spare byte.
        std::uint8_t buffer[LogoBitmap::Bytes + 1] = {};
        LogoBitmap::setLogoBit(buffer, 0, true);
        LogoBitmap::setLogoBit(buffer, 4223, true);
        LogoBitmap::setLogoBit(buffer, 4224, true);
        LogoBitmap::setLogoBit(buffer, -1, true);
        QCOMPARE(int(buffer[0]), 0x80);
        QCOMPARE(int(buffer[527]), 0x01);
        QCOMPARE(int(buffer[528]), 0);
        LogoBitmap::setLogoBit(buffer, 0, false);
        QCOMPARE(int(buffer[0]), 0);
    }
};

QTEST_MAIN(TestLogoBitmap)
#include "tst_logo_bitmap.moc"
