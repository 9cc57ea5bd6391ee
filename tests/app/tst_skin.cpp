#include "tools/skin-painter/SkinLook.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every picture the style sheet names is compiled in and readable, so no
// control silently loses its look.
class TestSkin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(voxdesk); }

    void styleSheetPicturesExist()
    {
        QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(sheet.readAll());
        QSet<QString> pictures;
        const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
        for (auto it = url.globalMatch(text); it.hasNext();)
            pictures.insert(it.next().captured(1).trimmed());
        QVERIFY(pictures.size() > 100);
        for (const QString &path : pictures)
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }

    // The lock cover is one small cell the style sheets tile: tiled over a
    // cover's size it is exactly a cover painted at that size.
    void coverTilesWithoutASeam_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("centre volume cover") << QSize(311, 31);
        QTest::newRow("output panel cover") << QSize(830, 370);
    }

    void coverTilesWithoutASeam()
    {
        QFETCH(QSize, size);
        const QImage tile = QImage(QStringLiteral(":/vexa/VEXA/tt.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!tile.isNull());
        QVERIFY(tile.width() < 100 && tile.height() < 100);
        SkinPicture cover;
        cover.width = size.width();
        cover.height = size.height();
        cover.look = QStringLiteral("cover");
        const QImage painted = paintSkin(cover).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (painted.pixel(x, y) != tile.pixel(x % tile.width(), y % tile.height()))
                    QFAIL(qPrintable(QStringLiteral("differs at %1,%2").arg(x).arg(y)));
    }

    // The large backgrounds are stored as palette pictures (a quarter of
    // the bytes to decode) holding exactly the painted pixels.
    void backgroundsArePalettePicturesOfThePaintedPixels_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("window") << ":/vexa/VEXA/background.png 1014 700 panel 0";
        QTest::newRow("pages") << ":/vexa/VEXA/P930370.png 931 455 panel 0";
        QTest::newRow("device setup") << ":/device/images/back2.png 930 340 panel 0";
    }

    void backgroundsArePalettePicturesOfThePaintedPixels()
    {
        QFETCH(QString, line);
        SkinPicture picture;
        QVERIFY(parseSkinLine(line, picture));
        const QImage stored(picture.path);
        QCOMPARE(stored.format(), QImage::Format_Indexed8);
        QCOMPARE(stored.convertToFormat(QImage::Format_ARGB32),
                 paintSkin(picture).convertToFormat(QImage::Format_ARGB32));
    }

    void rulesAreBalanced()
    {
        QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        const QByteArray text = sheet.readAll();
        QCOMPARE(text.count('{'), text.count('}'));
        QCOMPARE(text.count('('), text.count(')'));
    }
};

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
