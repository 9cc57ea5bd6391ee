#include "tools/skin-painter/SkinLook.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {
// Relative luminance of the picture's mean opaque colour, 0 .. 1.
double meanLuminance(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            sum += 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
            ++count;
        }
    }
    return count ? sum / count : 0;
}
}

// Every picture the style sheet names is compiled in and readable, so no
// control silently loses its look; states and kinds read apart.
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

    // Pictures that stand for different states or kinds must look different.
    void statesReadApart()
    {
        const QStringList groups[] = {
            {QStringLiteral(":/buttons/images/btn_ch_off.png"), QStringLiteral(":/buttons/images/btn_ch1_on.png"),
             QStringLiteral(":/buttons/images/btn_ch2_on.png"), QStringLiteral(":/buttons/images/btn_ch3_on.png"),
             QStringLiteral(":/buttons/images/btn_ch4_on.png"), QStringLiteral(":/buttons/images/btn_ch5_on.png"),
             QStringLiteral(":/buttons/images/btn_ch6_on.png")},
            {QStringLiteral(":/buttons/images/btn_ops_off.png"), QStringLiteral(":/buttons/images/btn_ops_on.png")},
            {QStringLiteral(":/forms/images/msgInfo.png"), QStringLiteral(":/forms/images/msgOK.png"),
             QStringLiteral(":/forms/images/msgAlert.png"), QStringLiteral(":/forms/images/msgError.png")},
        };
        for (const QStringList &group : groups) {
            for (int i = 0; i < group.size(); ++i)
                for (int j = i + 1; j < group.size(); ++j)
                    QVERIFY2(QImage(group[i]) != QImage(group[j]), qPrintable(group[i] + QLatin1String(" = ") + group[j]));
        }
    }

    // The OK, Cancel and Close buttons carry white text on these pictures.
    void whiteTextIsReadableOnTheOperationButtons()
    {
        for (const char *path : {":/buttons/images/btn_ops_off.png", ":/buttons/images/btn_ops_on.png"}) {
            const double contrast = 1.05 / (meanLuminance(QImage(QLatin1String(path))) + 0.05);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(path)).arg(contrast)));
        }
    }

    // The online text's picture leaves the lamp to the indicator beside it.
    void onlinePictureHasNoLampOfItsOwn()
    {
        for (const char *path : {":/vexa/VEXA/led01.png", ":/vexa/VEXA/led02.png"}) {
            const QImage led{QLatin1String(path)};
            // Where the old picture drew its disc, the main background shows.
            for (int y = 10; y < led.height() - 10; ++y)
                for (int x = 4; x < 18; ++x)
                    QVERIFY2(led.pixelColor(x, y).alpha() == 0, path);
        }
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
        QTest::newRow("pages") << ":/vexa/VEXA/P930370.png 1010 455 panel 0";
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
