#include "CCoordinateCalculator.h"
#include "CCoordinateCurve.h"
#include "CCurveWidget.h"
#include "CDisplayListener.h"
#include "CHoverPoint.h"
#include "CWidgetGraph.h"
#include "ChannelIndex.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"

#include <QPainter>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(QImage::Format)

namespace {
// Something to blend onto: a colour ramp with a checker, opaque or not.
QImage background(QSize size, QImage::Format format, bool translucent)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = translucent ? (x + 3 * y) % 256 : 255;
            const int check = ((x / 7 + y / 5) % 2) * 40;
            image.setPixelColor(x, y, QColor((x * 255) / size.width(), (y * 255) / size.height(), 90 + check, alpha));
        }
    }
    return image;
}

void shapePlot(CCoordinateCalculator &c, int width, int height)
{
    c.setFreqRange(10.0, 20200.0);
    c.setDbRange(-18.0, 18.0);
    c.setSize(width, height);
}

// The plot as it was painted before its grid kept a picture: every grid
// line drawn, then the curves, then the markers (the first on top).
void paintLineByLine(CCurveWidget *plot, QImage &into)
{
    QPainter painter(&into);
    for (IAUDIOCURVE *curve : plot->curveList) {
        if (auto *grid = dynamic_cast<CCoordinateCurve *>(curve))
            grid->paintDirect(&painter);
        else
            curve->paint(&painter);
    }
    for (auto it = plot->hoverList.crbegin(); it != plot->hoverList.crend(); ++it)
        (*it)->paint(&painter);
}
}

// The grid's picture must give exactly the pixels of drawing its lines.
class TestGraphPixels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_online.start());
    }
    void cleanupTestCase() { m_online.stop(); }

    void gridPictureGivesTheLinesPixels_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<double>("upperMark");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("resizedAfterFirstPaint");
        const QImage::Format argb = QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("onto opaque") << argb << false << 13.0 << QPoint() << 1.0 << false;
        QTest::newRow("onto translucent") << argb << true << 13.0 << QPoint() << 1.0 << false;
        QTest::newRow("onto a window surface") << QImage::Format_RGB32 << false << 13.0 << QPoint() << 1.0 << false;
        QTest::newRow("mark on a level line") << argb << false << 12.0 << QPoint() << 1.0 << false;
        QTest::newRow("at an offset") << argb << false << 9.0 << QPoint(37, 11) << 1.0 << false;
        QTest::newRow("scaled") << argb << false << 13.0 << QPoint() << 2.0 << false;
        QTest::newRow("resized") << argb << false << 13.0 << QPoint() << 1.0 << true;
    }

    void gridPictureGivesTheLinesPixels()
    {
        QFETCH(QImage::Format, format);
        QFETCH(bool, translucent);
        QFETCH(double, upperMark);
        QFETCH(QPoint, offset);
        QFETCH(double, scale);
        QFETCH(bool, resizedAfterFirstPaint);

        CCoordinateCalculator calculator;
        shapePlot(calculator, resizedAfterFirstPaint ? 600 : 919, resizedAfterFirstPaint ? 150 : 199);
        CCoordinateCurve grid;
        grid.calculator = &calculator;
        grid.setColor(QColor(91, 103, 103));
        grid.setUpperMarkDb(upperMark);
        grid.setLowerMarkDb(-15.0);
        auto paintWith = [&](QImage &image, bool direct) {
            QPainter painter(&image);
            painter.translate(offset);
            painter.scale(scale, scale);
            if (direct)
                grid.paintDirect(&painter);
            else
                grid.paint(&painter);
        };

        const QSize size = QSize(1000, 260) * scale;
        QImage first = background(size, format, translucent);
        paintWith(first, false); // draws the picture
        if (resizedAfterFirstPaint)
            shapePlot(calculator, 919, 199);
        QImage cached = background(size, format, translucent);
        QImage direct = cached;
        paintWith(cached, false);
        paintWith(direct, true);
        QVERIFY(cached != background(size, format, translucent));
        QCOMPARE(grid.paintedFromPicture(), scale == 1.0);
        QCOMPARE(cached, direct);
    }

    // The whole plot of the graph panel in a few states, painted by the
    // widget and line by line.
    void plotPaintsAsLineByLine_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("dragged");
        QTest::newRow("music") << int(ChannelIndex::Music) << false;
        QTest::newRow("microphone, band dragged") << int(ChannelIndex::Microphone) << true;
        QTest::newRow("sub") << int(ChannelIndex::Sub) << false;
        QTest::newRow("main") << int(ChannelIndex::Main) << false;
    }

    void plotPaintsAsLineByLine()
    {
        QFETCH(int, channel);
        QFETCH(bool, dragged);
        CWidgetGraph graph;
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        CDisplayListener::defaultDevice()->setCurrentChannel(channel);
        if (dragged) {
            CHoverPoint *band = graph.bandMarker(2);
            band->x = 520;
            band->y = 40;
            graph.hoverPointMoved(band);
            QTRY_VERIFY(!graph.isRefreshTimerRunning());
        }
        auto *plot = graph.findChild<CCurveWidget *>(QStringLiteral("widgetCurve"));
        QImage widget = background(plot->size(), QImage::Format_ARGB32_Premultiplied, false);
        QImage lines = widget;
        plot->render(&widget, QPoint(), QRegion(), QWidget::RenderFlags());
        auto *grid = dynamic_cast<CCoordinateCurve *>(plot->curveList.first());
        QVERIFY(grid && grid->paintedFromPicture());
        paintLineByLine(plot, lines);
        QCOMPARE(widget, lines);
        m_online.drain();
    }

private:
    OnlineUnit m_online;
};

QTEST_MAIN(TestGraphPixels)
#include "tst_graph_pixels.moc"
