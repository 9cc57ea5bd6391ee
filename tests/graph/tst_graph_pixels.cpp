/*
 * Checks that the plot's shortcuts in painting give exactly the pixels of painting afresh: a grid
 * kept as a picture, curve pictures redrawn in parts, repaints of only what changed and a kept
 * copy of the backdrop. Each test makes two images from the same state, one by the shortcut and
 * one without it, and compares them whole. Those that use a graph take the device from the shared
 * unit and wait for its refresh timer before they read pixels, since a redraw in between would
 * make the two sides differ.
 */
#include "CAudioCurve.h"
#include "CChannelCalculator.h"
#include "CCoordinateCalculator.h"
#include "CCoordinateCurve.h"
#include "CCurveWidget.h"
#include "CHoverPoint.h"
#include "CWidgetGraph.h"
#include "ChannelIndex.h"
#include "IDEVICE.h"
#include "CPEQCalculator.h"
#include "CXoverCalculator.h"
#include "OnlineUnit.h"
#include "WindowContext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <memory>

// Test data columns are stored as QVariant, which has to know the type.
Q_DECLARE_METATYPE(QImage::Format)

namespace {
// Something to blend onto: a colour ramp with a checker, opaque or not.
QImage background(QSize size, QImage::Format format, bool translucent)
{
    // A new image has undefined pixels, and the loop sets each one. The result depends on the
    // arguments alone, so a second call gives the same picture to compare with.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Runs through all degrees of alpha: at x = 100, y = 60 it is 280 % 256 = 24.
            const int alpha = translucent ? (x + 3 * y) % 256 : 255;
            // Cells of 7 by 5 pixels alternate between 0 and 40, which makes blue 90 or 130. A
            // shift by a few pixels therefore shows up in the comparison.
            const int check = ((x / 7 + y / 5) % 2) * 40;
            image.setPixelColor(x, y, QColor((x * 255) / size.width(), (y * 255) / size.height(), 90 + check, alpha));
        }
    }
    return image;
}

void shapePlot(CCoordinateCalculator &c, int width, int height)
{
    // Calculators that are added up or compared have to share range and size, so all of the tests'
    // own are shaped here.
    c.setFreqRange(10.0, 20200.0);
    c.setDbRange(-18.0, 18.0);
    c.setSize(width, height);
}

// The plot as it was painted before its grid kept a picture: every grid
// line drawn, then the curves, then the markers (the first on top) with
// their readouts.
void paintLineByLine(CCurveWidget *plot, QImage &into)
{
    // Only the grid takes another road than in the widget; the curves use their normal paint(). A
    // difference between the images therefore points to the grid's picture.
    QPainter painter(&into);
    for (IAUDIOCURVE *curve : plot->curveList) {
        if (auto *grid = dynamic_cast<CCoordinateCurve *>(curve))
            grid->paintDirect(&painter);
        else
            curve->paint(&painter);
    }
    // Markers come last so that they lie above the curves, and the full rectangle keeps any of
    // them from being left out.
    plot->paintMarkers(painter, QRegion(plot->rect()));
}

// Delivers the event before returning. `button` is the one that changed and `held` those down
// afterwards: a drag move has no button but the left one held, a release the reverse.
void sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The parts of a widget its paint events covered, except while switched off.
class PaintedParts : public QObject
{
public:
    // One region per paint event, in order. The test that reads the list also empties it.
    QList<QRegion> parts;
    bool recording = true;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // False is returned in any case, so the widget still gets its event and paints as usual.
        if (recording && event->type() == QEvent::Paint)
            parts.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};
}

// The grid's picture must give exactly the pixels of drawing its lines.
class TestGraphPixels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Resources linked in from a static library are not registered by themselves, and without
        // their pictures the panels would have nothing to paint.
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_online.start());
    }
    void cleanupTestCase() { m_online.stop(); }

    void gridPictureGivesTheLinesPixels_data()
    {
        // The columns vary what the picture is laid on, where the upper mark falls, the painter's
        // transform and the size of the plot between two paints.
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
        // The one row in which the grid may not use its picture, since scaling pixels does not
        // give the same result as scaling lines.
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
        // The row that resizes starts with a smaller plot, so that the first paint leaves a
        // picture of the wrong size behind.
        shapePlot(calculator, resizedAfterFirstPaint ? 600 : 919, resizedAfterFirstPaint ? 150 : 199);
        CCoordinateCurve grid;
        grid.calculator = &calculator;
        grid.setColor(QColor(91, 103, 103));
        grid.setUpperMarkDb(upperMark);
        grid.setLowerMarkDb(-15.0);
        // Both ways of drawing get the same offset and scale, so they differ in nothing but the
        // call at the end.
        auto paintWith = [&](QImage &image, bool direct) {
            QPainter painter(&image);
            painter.translate(offset);
            painter.scale(scale, scale);
            if (direct)
                grid.paintDirect(&painter);
            else
                grid.paint(&painter);
        };

        // Room for the largest cases: 919 + 37 by 199 + 11 at an offset, and 1838 by 398 in 2000
        // by 520 when scaled by two.
        const QSize size = QSize(1000, 260) * scale;
        QImage first = background(size, format, translucent);
        paintWith(first, false); // draws the picture
        // Only the calculator is told of the new size. The grid has to notice by itself that its
        // picture no longer fits.
        if (resizedAfterFirstPaint)
            shapePlot(calculator, 919, 199);
        QImage cached = background(size, format, translucent);
        // Shares its pixels with the other image until one of them is painted on, so both start
        // from the same background.
        QImage direct = cached;
        paintWith(cached, false);
        paintWith(direct, true);
        // Two untouched images would be equal as well; this makes sure that something was drawn.
        QVERIFY(cached != background(size, format, translucent));
        // Shows which road paint() took: the picture at scale 1, the lines at scale 2.
        QCOMPARE(grid.paintedFromPicture(), scale == 1.0);
        QCOMPARE(cached, direct);
    }

    // The whole plot of the graph panel in a few states, painted by the
    // widget and line by line.
    void plotPaintsAsLineByLine_data()
    {
        // The outputs differ in their bands and filters, so other curves and markers lie above the
        // grid in each row.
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
        const auto graph = m_online.host().make<CWidgetGraph>();
        graph->show();
        QVERIFY(QTest::qWaitForWindowExposed(graph.get()));
        m_online.device()->setCurrentChannel(channel);
        if (dragged) {
            CHoverPoint *band = graph->bandMarker(2);
            band->x = 520;
            band->y = 40;
            graph->hoverPointMoved(band);
            // The curve follows the model only after the timer's redraw; painted earlier, the two
            // images could show different states.
            QTRY_VERIFY(!graph->isRefreshTimerRunning());
        }
        auto *plot = graph->findChild<CCurveWidget *>(QStringLiteral("widgetCurve"));
        QImage widget = background(plot->size(), QImage::Format_ARGB32_Premultiplied, false);
        QImage lines = widget;
        // Without flags, render() leaves out the widget's background and its children, so the
        // plot's own painting blends onto the test background just as it does below.
        plot->render(&widget, QPoint(), QRegion(), QWidget::RenderFlags());
        auto *grid = dynamic_cast<CCoordinateCurve *>(plot->curveList.first());
        // If the grid had drawn its lines here too, the comparison would prove nothing about the
        // picture.
        QVERIFY(grid && grid->paintedFromPicture());
        paintLineByLine(plot, lines);
        QCOMPARE(widget, lines);
        // The dragged band still waits for a tick; it is cleared away before the next row.
        m_online.drain();
    }

    // Drawn again around what moved only, a curve's picture must be the
    // one drawn afresh.
    void curvePictureRedrawnInPartsIsDrawnAfresh_data()
    {
        // A filled curve changes down its whole area and a line only along its course, so the
        // parts to redraw differ.
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("lineWidth");
        QTest::newRow("filled") << true << 2;
        QTest::newRow("line only") << false << 1;
    }

    void curvePictureRedrawnInPartsIsDrawnAfresh()
    {
        QFETCH(bool, filled);
        QFETCH(int, lineWidth);
        CChannelCalculator channel;
        std::array<CPEQCalculator, 3> bands;
        CXoverCalculator highPass;
        shapePlot(channel, 919, 199);
        shapePlot(highPass, 919, 199);
        for (CPEQCalculator &band : bands) {
            shapePlot(band, 919, 199);
            // The channel takes the band's address, so recalculating a band in place changes the
            // channel's sum without adding it again.
            channel.addCalculator(&band);
        }
        channel.addCalculator(&highPass);
        bands[0].calculate(100.0, 6.0, 2.0);
        bands[1].calculate(1000.0, -4.0, 1.0);
        bands[2].calculate(6000.0, 3.0, 4.0);
        highPass.setHighPass(20.0, 0);
        // Gives a curve the same calculator and looks each time. render() comes last, when
        // everything it depends on is set.
        auto dress = [&](CAudioCurve &curve) {
            curve.calculator = &channel;
            curve.setColor(QColor(255, 120, 0));
            curve.setFillColor(QColor(255, 120, 0));
            curve.setLineWidth(lineWidth);
            curve.setFilled(filled);
            curve.render();
        };
        CAudioCurve kept;
        dress(kept);
        // Asks for the picture once now, so that the first step already finds an old one to redraw
        // in parts.
        kept.image();

        // A band swept and lifted, one crossing another, the filter moved.
        const struct {
            // The band to recalculate, or -1 for the high-pass, which uses only the frequency.
            int band;
            double hz, db, q;
        } steps[] = {{1, 1100, -4, 1}, {1, 1400, 2, 1}, {1, 2500, 9, 1}, {1, 5800, 9, 1},
                     {0, 120, 6, 2},   {2, 6000, -12, 4}, {-1, 80, 0, 0}, {1, 300, 12, 0.5}};
        // The steps build on each other. The kept curve goes through all of them, so a leftover
        // from one step would still show in later ones, while the fresh curve is drawn just once
        // for the present state.
        for (const auto &step : steps) {
            if (step.band >= 0)
                bands[std::size_t(step.band)].calculate(step.hz, step.db, step.q);
            else
                highPass.setHighPass(step.hz, 0);
            kept.render();
            CAudioCurve fresh;
            dress(fresh);
            QCOMPARE(kept.image(), fresh.image());
        }
    }

    // Repainting frame by frame only what changed, through drags of markers,
    // must end with the pixels of painting the whole plot afresh.
    void partialRepaintsAddUpToAFullPaint_data()
    {
        QTest::addColumn<int>("channel");
        // The last two rows drag filter markers, which move another part of the curve than a band
        // does.
        QTest::addColumn<int>("marker"); // a band, or -1 the high-pass, -2 the low-pass
        QTest::newRow("microphone band 4") << int(ChannelIndex::Microphone) << 3;
        QTest::newRow("music high-pass") << int(ChannelIndex::Music) << -1;
        QTest::newRow("surround low-pass") << int(ChannelIndex::Surround) << -2;
    }

    void partialRepaintsAddUpToAFullPaint()
    {
        QFETCH(int, channel);
        QFETCH(int, marker);
        const auto graph = m_online.host().make<CWidgetGraph>();
        graph->show();
        QVERIFY(QTest::qWaitForWindowExposed(graph.get()));
        m_online.device()->setCurrentChannel(channel);
        auto *plot = graph->findChild<CCurveWidget *>(QStringLiteral("widgetCurve"));
        PaintedParts painted;
        plot->installEventFilter(&painted);

        // What lies below the plot, and the plot's pixels as last painted.
        const QImage below = background(plot->size(), QImage::Format_ARGB32_Premultiplied, false);
        // Plays the part of the window's surface: it is changed only where the plot was asked to
        // repaint.
        QImage screen = below;
        auto repaint = [&](const QRegion &part) {
            QPainter painter(&screen);
            painter.setClipRegion(part);
            // Replaces the pixels instead of blending. The plot is partly see-through, so its old
            // pixels would otherwise remain under the new ones.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, below);
            // Has to end before render() opens its own painter: an image takes only one at a time.
            painter.end();
            // render() sends the plot a paint event too. Recorded, it would be added to the very
            // list that settle() is going through.
            painted.recording = false;
            // The part's corner goes to the offset given.
            plot->render(&screen, part.boundingRect().topLeft(), part, QWidget::RenderFlags());
            painted.recording = true;
        };
        // Set once a repaint covers less than the plot. Without one, the final comparison would
        // only set full paints against each other.
        bool partly = false;
        // Waits until no redraw is due, has the pending updates painted at once, and then repeats
        // the recorded parts on the image in their order.
        auto settle = [&] {
            QTRY_VERIFY(!graph->isRefreshTimerRunning() && !graph->isRepaintWaiting());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            for (const QRegion &part : std::as_const(painted.parts)) {
                partly = partly || part != QRegion(plot->rect());
                repaint(part);
            }
            painted.parts.clear();
        };
        settle();
        // The window was first painted before the filter was installed, so the image needs one
        // full paint to start from.
        repaint(plot->rect());

        CHoverPoint *point = marker >= 0 ? graph->bandMarker(marker)
                                         : (marker == -1 ? graph->highPassMarker() : graph->lowPassMarker());
        const QPoint start(point->x, point->y);
        sendMouse(plot, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The press must have caught the intended marker and not a neighbour lying over it.
        QCOMPARE(plot->draggedPoint(), point);
        // Offsets from the start, not from one another: going from (60, -30) to (110, 40) moves 50
        // right and 70 down. Both directions and large jumps occur, so that old places have to be
        // cleaned up.
        const QPoint path[] = {{25, 0}, {60, -30}, {110, 40}, {40, 70}, {-30, 20}, {-90, -50}, {-20, 0}};
        for (const QPoint &by : path) {
            const int before = int(painted.parts.size());
            sendMouse(plot, QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
            // A move that changes nothing paints nothing, so an idle graph ends the wait as well
            // as a new paint does.
            QTRY_VERIFY(painted.parts.size() > before || (!graph->isRefreshTimerRunning() && !graph->isRepaintWaiting()));
            settle();
        }
        // Released at the last place of the path, (-20, 0), so that letting go does not add a
        // move.
        sendMouse(plot, QEvent::MouseButtonRelease, start + path[std::size(path) - 1], Qt::LeftButton, Qt::NoButton);
        m_online.drain();
        // Takes in what the release and the drain have repainted, before the image is compared.
        settle();
        QVERIFY(partly);

        QImage afresh = below;
        plot->render(&afresh, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(screen, afresh);
        plot->removeEventFilter(&painted);
    }

    // Lying on panels with pictures, the plot copies what lies beneath it
    // before it paints: through drags, after it or its panel has moved and
    // after the picture beneath has changed, the window must show what it
    // shows with the plot see-through.
    void plotOnPanelsShowsWhatLiesBeneath()
    {
        QWidget window;
        // Owned by the window. It gives the graph built further down its device.
        new WindowContext(m_online.device(), &window);
        window.resize(1100, 300);
        QWidget panel(&window);
        panel.setObjectName(QStringLiteral("panel"));
        panel.setGeometry(15, 20, 1060, 260);
        panel.setStyleSheet(QStringLiteral("#panel { background-image: url(:/vexa/VEXA/background.png); }"));
        QWidget below(&panel); // stacked below the graph, partly under the plot
        below.setGeometry(100, 150, 200, 90);
        // A plain widget paints its palette's colour only with this set.
        below.setAutoFillBackground(true);
        below.setPalette(QPalette(QColor(200, 40, 90)));
        // Made after `below`, which puts it above that sibling. As a local declared after its
        // parent, it is also destroyed before the parent would delete it.
        CWidgetGraph graph(&panel);
        graph.move(8, 5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_online.device()->setCurrentChannel(ChannelIndex::Microphone);
        auto *plot = graph.findChild<CCurveWidget *>(QStringLiteral("widgetCurve"));

        // The plot's part of the window as shown, and painted afresh see-through.
        auto shownAndSeeThrough = [&] {
            QTRY_VERIFY(!graph.isRefreshTimerRunning() && !graph.isRepaintWaiting());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            // In window coordinates, which both grabs use, so the two images cover the same area
            // even after a move.
            const QRect part(plot->mapTo(&window, QPoint()), plot->size());
            // Reads what is really on the screen, whereas grab() below has the window painted anew
            // and would hide a stale copy.
            const QImage shown = window.screen()->grabWindow(window.winId(), part.x(), part.y(), part.width(),
                                                               part.height()).toImage();
            plot->setBackdropKept(false);
            const QImage seeThrough = window.grab(part).toImage();
            // Painted whole again now, before the next step moves anything.
            plot->setBackdropKept(true);
            plot->repaint();
            // Brought to one format, so that only colours can differ. The images are kept in
            // members because QCOMPARE returns just from the function it stands in: used in the
            // lambda, it would not end the test.
            m_shown = shown.convertToFormat(QImage::Format_RGB32);
            m_seeThrough = seeThrough.convertToFormat(QImage::Format_RGB32);
        };
        shownAndSeeThrough();
        QCOMPARE(m_shown, m_seeThrough);

        CHoverPoint *point = graph.bandMarker(3);
        const QPoint start(point->x, point->y);
        sendMouse(plot, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(plot->draggedPoint(), point);
        for (const QPoint by : {QPoint(25, 0), QPoint(110, 40), QPoint(-90, -50)}) {
            sendMouse(plot, QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
            shownAndSeeThrough();
            QCOMPARE(m_shown, m_seeThrough);
            // Repainted in part by the drag, the plot keeps its copy.
            QVERIFY(plot->testAttribute(Qt::WA_OpaquePaintEvent));
        }
        sendMouse(plot, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
        m_online.drain();

        // Moves the plot against the panel although its place within the graph stays the same.
        graph.move(40, 11);
        shownAndSeeThrough();
        QCOMPARE(m_shown, m_seeThrough);
        // Now the plot itself moves inside the graph, which shifts what lies beneath it as well.
        plot->move(plot->pos() + QPoint(-9, 4));
        shownAndSeeThrough();
        QCOMPARE(m_shown, m_seeThrough);
        // Nothing moves here; only the picture beneath changes, so the copy has to be renewed for
        // that reason alone.
        panel.setStyleSheet(QStringLiteral("#panel { background-image: url(:/vexa/VEXA/gainback.png); }"));
        shownAndSeeThrough();
        QCOMPARE(m_shown, m_seeThrough);
    }

private:
    OnlineUnit m_online;
    // The last pair of images taken by shownAndSeeThrough(), overwritten on each call.
    QImage m_shown;
    QImage m_seeThrough;
};

QTEST_MAIN(TestGraphPixels)
#include "tst_graph_pixels.moc"
