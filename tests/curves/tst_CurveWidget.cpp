/*
 * Checks how the curve display handles input and what it paints. The widget tests fill the public
 * curve and marker lists, send mouse and wheel events straight to the widget, and watch its
 * signals and the markers' own fields. The painting tests do without the widget: a curve, grid or
 * marker paints into an image whose pixels are then examined. Order matters in both lists, as the
 * active curve goes to the end of its list and the active marker to the front of its own, where
 * the search for a hit begins.
 */
#include "CAudioCurve.h"
#include "CCoordinateCalculator.h"
#include "CCoordinateCurve.h"
#include "CCurveWidget.h"
#include "CHoverPoint.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Records what the widget asks of a curve.
class RecordingCurve : public IAUDIOCURVE
{
public:
    int renders = 0;
    // -1 is no valid opacity, so a curve the widget never touched can be told from one set to 0.
    double lineOpacity = -1;
    double fillOpacity = -1;

    void paint(QPainter*) override {}
    void setVisible(bool) override {}
    bool isVisible() const override { return true; }
    void setLineOpacity(double o) override { lineOpacity = o; }
    void setFillOpacity(double o) override { fillOpacity = o; }
    void render() override { ++renders; }
    void setMode(quint8) override {}
    void setUpperMarkDb(double) override {}
    void setLowerMarkDb(double) override {}
    void setColor(const QColor&) override {}
    void setLineWidth(int) override {}
    void setFillColor(const QColor&) override {}
    void setRangeX(double, double) override {}
    void setRangeY(double, double) override {}
    void setFilled(bool) override {}
};

// An opaque 24 x 24 picture of a marker saved in dir; empty when it cannot be.
static QString markerPicture(const QTemporaryDir& dir)
{
    // Filling every pixel lets the tests see the full extent of a drawn marker. The file lives in
    // dir, which deletes its contents when destroyed, so dir has to outlast the loading of the
    // picture.
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    const QString file = dir.filePath(QStringLiteral("marker.png"));
    // A failed save is reported as an empty name, and callers check for it before using the
    // picture.
    return picture.save(file) ? file : QString();
}

static void press(QWidget* w, QPoint pos)
{
    // The event is delivered directly and handled before sendEvent() returns, so results can be
    // checked at once and the widget need not be shown.
    QMouseEvent e(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

static void move(QWidget* w, QPoint pos)
{
    // Qt reports no single button for a move. The held left button appears only in the set of
    // pressed buttons, the second button argument.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

static void release(QWidget* w, QPoint pos)
{
    // The released button is named as the cause but is no longer among the pressed ones.
    QMouseEvent e(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

static void wheel(QWidget* w, QPoint pos, int delta)
{
    // The delta is passed as the angle, where 120 is one notch of a common wheel and the sign
    // gives the direction. The pixel delta stays null.
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

class TestCurveWidget : public QObject
{
    Q_OBJECT

private slots:
    void activeCurveMovesToTop();
    void activeHoverPointMovesToFront();
    void pressDragRelease();
    void pressBetweenMarkersOnlyClearsActive();
    void hitBoxEdgesCount_data();
    void hitBoxEdgesCount();
    void edgeMarkerTakenWhereDrawn_data();
    void edgeMarkerTakenWhereDrawn();
    void wheelOnlyOnActiveMarker_data();
    void wheelOnlyOnActiveMarker();

    void filledFlatCurveRender();
    void curveWithoutCalculatorDrawsNothing();
    void gridDrawsLinesAndMarks();
    void readoutStaysClear_data();
    void readoutStaysClear();
    void filterReadoutHasNoEmptyLines();
    void hiddenMarkerDrawsNothing();
    void markerPaintsInsideItsArea_data();
    void markerPaintsInsideItsArea();
};

void TestCurveWidget::activeCurveMovesToTop()
{
    CCurveWidget w;
    RecordingCurve a, b;
    w.curveList << &a << &b;
    w.setActiveCurve(&b);
    // b is already last in the list, so activating it changes nothing and neither curve is
    // rendered.
    QCOMPARE(a.renders + b.renders, 0);

    w.setActiveCurve(&a);
    // The end of the list is the top of the drawing. Curve a moves there and becomes strong, while
    // b is dimmed and rendered once with its new opacities.
    QCOMPARE(w.curveList, (QList<IAUDIOCURVE*>{&b, &a}));
    QCOMPARE(b.renders, 1);
    QCOMPARE(b.fillOpacity, 0.1);
    QCOMPARE(b.lineOpacity, 0.15);
    QCOMPARE(a.renders, 1);
    QCOMPARE(a.fillOpacity, 0.5);
    QCOMPARE(a.lineOpacity, 1.0);
}

void TestCurveWidget::activeHoverPointMovesToFront()
{
    CCurveWidget w;
    CHoverPoint p, q, r;
    p.active = true;
    w.hoverList << &p << &q << &r;
    w.setActiveHoverPoint(&r);
    // Only the chosen marker changes its place. The others keep their order, and the formerly
    // active one loses its flag.
    QCOMPARE(w.hoverList, (QList<CHoverPoint*>{&r, &p, &q}));
    QVERIFY(r.active);
    QVERIFY(!p.active);
    // The flag is cleared by hand to show that a marker already at the front is left alone: the
    // second call does not set it again.
    r.active = false;
    w.setActiveHoverPoint(&r);
    QVERIFY(!r.active);
}

void TestCurveWidget::pressDragRelease()
{
    CCurveWidget w;
    w.resize(920, 200);
    CHoverPoint first, second, hiddenOne;
    first.x = 100;
    first.y = 100;
    second.x = 105;
    second.y = 100;
    hiddenOne.x = 100;
    hiddenOne.y = 100;
    hiddenOne.visible = false;
    w.hoverList << &hiddenOne << &first << &second;
    QSignalSpy activated(&w, &CCurveWidget::hoverActived);
    QSignalSpy moved(&w, &CCurveWidget::hoverMoved);
    CHoverPoint* reported = nullptr;
    // The spy counts the signals, and this connection keeps the pointer so that the test can tell
    // which marker was reported.
    connect(&w, &CCurveWidget::hoverActived, this, [&](CHoverPoint* point) { reported = point; });

    // Overlapping markers: the earlier visible one in the list wins.
    press(&w, QPoint(104, 101));
    // (104, 101) lies within 10 pixels of all three markers. The hidden one comes first in the
    // list but is passed over, so first is taken before second.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(reported, &first);
    QVERIFY(first.active);
    QCOMPARE(w.draggedPoint(), &first);

    move(&w, QPoint(300, 50));
    QCOMPARE(moved.count(), 1);
    // The marker goes to the mouse position itself. The distance of (4, 1) between the press and
    // the marker's point is not kept.
    QCOMPARE(first.x, 300);
    QCOMPARE(first.y, 50);

    release(&w, QPoint(300, 50));
    // Releasing ends the drag, so the next move must neither send a signal nor shift the marker.
    QCOMPARE(w.draggedPoint(), nullptr);
    move(&w, QPoint(10, 10));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(first.x, 300);
}

void TestCurveWidget::pressBetweenMarkersOnlyClearsActive()
{
    CCurveWidget w;
    CHoverPoint p;
    p.x = 50;
    p.y = 50;
    p.active = true;
    w.hoverList << &p;
    QSignalSpy activated(&w, &CCurveWidget::hoverActived);
    QSignalSpy moved(&w, &CCurveWidget::hoverMoved);
    // The press hits no marker, so the active flag goes without a signal, and the following move
    // has nothing to drag.
    press(&w, QPoint(400, 150));
    move(&w, QPoint(410, 150));
    QVERIFY(!p.active);
    QCOMPARE(activated.count(), 0);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(p.x, 50);
}

void TestCurveWidget::hitBoxEdgesCount_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("hit");
    QTest::newRow("centre") << QPoint(100, 100) << true;
    // The box reaches 10 pixels to each side with its edges included, so 90 and 110 hit while 89
    // and 111 miss.
    QTest::newRow("top left corner") << QPoint(90, 90) << true;
    QTest::newRow("bottom right corner") << QPoint(110, 110) << true;
    QTest::newRow("left of box") << QPoint(89, 100) << false;
    QTest::newRow("below box") << QPoint(100, 111) << false;
}

void TestCurveWidget::hitBoxEdgesCount()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, hit);
    CHoverPoint p;
    p.x = 100;
    p.y = 100;
    QCOMPARE(p.contains(pos.x(), pos.y()), hit);
}

// A marker on the plot's edge is drawn moved in, whole: a press takes it
// there, and not at its own point where nothing of it shows.
void TestCurveWidget::edgeMarkerTakenWhereDrawn_data()
{
    QTest::addColumn<QPoint>("at");
    // The 24 pixel picture covers offsets -13 to 10 across and -12 to 11 down. At y = 199 it is
    // drawn around 199 - 11 = 188, and the 11 pixels between are one more than the hit box
    // reaches.
    QTest::addColumn<QPoint>("drawn");
    // The picture reaches 13 left of the point, 12 above and 11 below; on the
    // right edge the drawn marker still covers its point.
    QTest::newRow("left edge") << QPoint(0, 100) << QPoint(13, 100);
    QTest::newRow("top edge") << QPoint(200, 0) << QPoint(200, 12);
    QTest::newRow("bottom edge") << QPoint(200, 199) << QPoint(200, 188);
    QTest::newRow("bottom left corner") << QPoint(0, 199) << QPoint(13, 188);
}

void TestCurveWidget::edgeMarkerTakenWhereDrawn()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, drawn);
    QTemporaryDir dir;
    const QString pictureFile = markerPicture(dir);
    QVERIFY(!pictureFile.isEmpty());
    CCurveWidget w;
    w.resize(400, 200);
    CHoverPoint p;
    // The marker is not active, so the inactive picture is the one that gives its size.
    p.setInactiveImage(pictureFile);
    p.x = at.x();
    p.y = at.y();
    w.hoverList << &p;
    QSignalSpy activated(&w, &CCurveWidget::hoverActived);

    press(&w, at);
    // The press at the marker's own point must miss. It is released again so that the second press
    // starts afresh.
    QCOMPARE(activated.count(), 0);
    release(&w, at);
    press(&w, drawn);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(w.draggedPoint(), &p);
}

void TestCurveWidget::wheelOnlyOnActiveMarker_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::newRow("active up") << true << 120 << 1 << 0;
    QTest::newRow("active down") << true << -120 << 0 << 1;
    QTest::newRow("inactive") << false << 120 << 0 << 0;
}

void TestCurveWidget::wheelOnlyOnActiveMarker()
{
    QFETCH(bool, active);
    QFETCH(int, delta);
    QFETCH(int, ups);
    QFETCH(int, downs);
    CCurveWidget w;
    CHoverPoint p;
    p.x = 60;
    p.y = 60;
    p.active = active;
    w.hoverList << &p;
    QSignalSpy up(&w, &CCurveWidget::hoverWheelUp);
    QSignalSpy down(&w, &CCurveWidget::hoverWheelDown);
    // (62, 58) is inside the hit box of the marker and (300, 150) far outside. Only the first turn
    // may count, so an active marker gives one signal, not two.
    wheel(&w, QPoint(62, 58), delta);
    wheel(&w, QPoint(300, 150), delta);
    QCOMPARE(up.count(), ups);
    QCOMPARE(down.count(), downs);
}

void TestCurveWidget::filledFlatCurveRender()
{
    CCoordinateCalculator flat;
    // The last x and y are 919 and 199, so the image needs one pixel more each way: 920 x 200. A
    // plain calculator is flat at 0 dB, which puts the line at y = 99.
    flat.setSize(919, 199);
    CAudioCurve curve;
    curve.calculator = &flat;
    curve.setFilled(true);
    curve.setColor(Qt::red);
    curve.setFillColor(Qt::blue);
    curve.setLineWidth(2);
    curve.render();
    const QImage& img = curve.image();
    QCOMPARE(img.size(), QSize(920, 200));
    QCOMPARE(curve.fillOpacity(), 0.15);

    const int zeroY = flat.dbToY(0);
    const QColor onLine = img.pixelColor(400, zeroY);
    QVERIFY(onLine.alpha() > 200);
    QVERIFY(onLine.red() > 200);
    // Above the line nothing, below it the light fill down past the plot.
    QCOMPARE(img.pixelColor(400, zeroY - 20).alpha(), 0);
    const QColor below = img.pixelColor(400, 180);
    // The default fill opacity of 0.15 gives an alpha of 0.15 * 255, about 38. The margin of 2
    // allows for rounding.
    QVERIFY(qAbs(below.alpha() - 38) <= 2);
    QVERIFY(below.blue() > 200);
    // The fill runs past both ends of the steps.
    QVERIFY(img.pixelColor(0, 180).alpha() > 0);
    // The last step lies at x = 918 for this width, so colour at 919 shows that the fill goes
    // beyond it.
    QVERIFY(img.pixelColor(919, 180).alpha() > 0);

    // paint copies the cached picture; an invisible curve draws nothing.
    QImage target(920, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before alpha values mean
    // anything.
    target.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&target);
        curve.setVisible(false);
        curve.paint(&p);
    }
    QCOMPARE(target.pixelColor(400, 180).alpha(), 0);
    {
        QPainter p(&target);
        curve.setVisible(true);
        curve.paint(&p);
    }
    QCOMPARE(target.pixelColor(400, 180), below);

    // The picture is redrawn when next used, with what was set since.
    curve.setColor(Qt::green);
    curve.render();
    // The picture is asked for anew after render() rather than read through the earlier reference.
    QVERIFY(curve.image().pixelColor(400, zeroY).green() > 200);
    QVERIFY(curve.image().pixelColor(400, zeroY).red() < 50);
}

void TestCurveWidget::curveWithoutCalculatorDrawsNothing()
{
    CAudioCurve curve;
    curve.render();
    QImage target(920, 200, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    curve.paint(&p);
    p.end();
    // The expected image is built in the same size and format, since images of different formats
    // need not compare equal.
    QCOMPARE(target, [] { QImage i(920, 200, QImage::Format_ARGB32_Premultiplied); i.fill(Qt::transparent); return i; }());
    // Ranges are taken only when they are not empty.
    curve.setRangeX(500, 100);
    // The reversed range is refused and the earlier minimum of 10 Hz stays.
    QCOMPARE(curve.minX(), 10.0);
    curve.setRangeX(100, 500);
    QCOMPARE(curve.maxX(), 500.0);
}

void TestCurveWidget::gridDrawsLinesAndMarks()
{
    CCoordinateCalculator c;
    c.setSize(919, 199);
    CCoordinateCurve grid;
    grid.setUpperMarkDb(13.0);
    grid.setLowerMarkDb(-15.0);
    QImage target(920, 200, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter p(&target);
    grid.paint(&p);
    // The first paint happens without a calculator, when the grid has no way to place its lines,
    // and must leave the image clear.
    QCOMPARE(target.pixelColor(500, 150).alpha(), 0);
    grid.calculator = &c;
    grid.paint(&p);
    p.end();
    // A 1 kHz line, a 6 dB line and the mark line at 13 dB.
    QVERIFY(target.pixelColor(c.freqToX(1000), 150).alpha() > 0);
    QVERIFY(target.pixelColor(500, c.dbToY(6)).alpha() > 0);
    // Red is checked as well as alpha because an ordinary grid line would also make this pixel
    // visible.
    const QColor mark = target.pixelColor(500, c.dbToY(13));
    QVERIFY(mark.alpha() > 0);
    QVERIFY(mark.red() > 200 && mark.green() < 100);
    // Between grid lines stays clear.
    QCOMPARE(target.pixelColor(c.freqToX(1000) + 3, c.dbToY(3)).alpha(), 0);
}

void TestCurveWidget::readoutStaysClear_data()
{
    QTest::addColumn<QPoint>("centre");
    // These areas must stay uncovered. In the last row the block spans x 300 to 619 over the whole
    // height, so the nearest free place is some 160 pixels from the marker at 460.
    QTest::addColumn<QVector<QRect>>("others");
    const QVector<QRect> none;
    QTest::newRow("open plot") << QPoint(300, 80) << none;
    QTest::newRow("top left corner") << QPoint(0, 0) << none;
    // (919, 199) is the last pixel of the 920 x 200 plot, so the readout can only go left and up.
    QTest::newRow("bottom right corner") << QPoint(919, 199) << none;
    QTest::newRow("right edge, low") << QPoint(915, 150) << none;
    // Markers below and to the right: it goes elsewhere.
    QTest::newRow("crowded right") << QPoint(400, 100)
                                   << QVector<QRect>{QRect(410, 100, 120, 80), QRect(410, 20, 120, 70)};
    // Something covers the whole neighbourhood: the nearest free place.
    QTest::newRow("covered near") << QPoint(460, 100) << QVector<QRect>{QRect(300, 0, 320, 200)};
}

// The readout lies inside the plot, on none of the marker, the other
// markers or what covers the plot, and its ground is dark enough for its
// text.
void TestCurveWidget::readoutStaysClear()
{
    QFETCH(QPoint, centre);
    QFETCH(QVector<QRect>, others);
    const QRect plot(0, 0, 920, 200);
    CHoverPoint p;
    p.x = centre.x();
    p.y = centre.y();
    p.active = true;
    p.label = QStringLiteral("2");
    p.infoText = QStringLiteral("20200.0Hz\n-15.0dB\nBW:0.537");
    QVERIFY(p.showsReadout());
    QImage target(plot.size(), QImage::Format_ARGB32_Premultiplied);
    // A white ground makes any painting visible and shows where the readout ends.
    target.fill(Qt::white);
    QPainter painter(&target);
    // Measuring and painting have to use the same font, so the metrics come from the painter that
    // draws the readout.
    const QFontMetrics font = painter.fontMetrics();
    QVector<QRect> blocked = others;
    // The marker's own area joins the blocked ones, otherwise the readout could cover the marker
    // it describes.
    blocked.append(p.paintedArea(font, plot));
    const QRect box = p.readoutBox(font, plot, blocked);
    QVERIFY(plot.contains(box));
    for (const QRect& b : blocked)
        QVERIFY2(!box.intersects(b), qPrintable(QStringLiteral("readout %1,%2 %3x%4 covers %5,%6")
                                                    .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                    .arg(b.x()).arg(b.y())));
    // Every line shows whole.
    for (const QString& line : p.infoText.split(QLatin1Char('\n')))
        QVERIFY(box.width() > font.horizontalAdvance(line));
    p.paintReadout(&painter, box);
    painter.end();
    // The sample lies two pixels inside the left edge, where the box's ground should show and not
    // its text.
    QVERIFY(qGray(target.pixel(box.left() + 2, box.center().y())) < 40);
    // The pixel just outside the box must still be white, so the box covers what was painted on
    // this side.
    QCOMPARE(target.pixel(box.left() - 1, box.center().y()), qRgb(255, 255, 255));
}

void TestCurveWidget::filterReadoutHasNoEmptyLines()
{
    CHoverPoint p;
    p.active = true;
    // The two trailing line breaks stand for lines without content. They must not add height, so
    // this readout is lower than the one with two filled lines.
    p.infoText = QStringLiteral("1000.0Hz\n\n");
    CHoverPoint band = p;
    band.infoText = QStringLiteral("1000.0Hz\n0.0dB");
    // The image serves only to obtain a painter and its font metrics. Its pixels are never read,
    // so it is not cleared.
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    const QFontMetrics font = painter.fontMetrics();
    const QRect plot(0, 0, 920, 200);
    QVERIFY(p.readoutBox(font, plot, {}).height() < band.readoutBox(font, plot, {}).height());
    p.infoText.clear();
    // A readout needs both an active marker and a text. Each condition is removed in turn, here
    // the text and below the active flag.
    QVERIFY(!p.showsReadout());
    band.active = false;
    QVERIFY(!band.showsReadout());
}

void TestCurveWidget::hiddenMarkerDrawsNothing()
{
    QImage blank(200, 200, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // The visible case is the counter-check: without it, a marker that never painted would pass
    // the hidden case.
    for (bool visible : {false, true}) {
        CHoverPoint p;
        p.x = 100;
        p.y = 50;
        p.label = QStringLiteral("8");
        p.visible = visible;
        QImage target = blank;
        QPainter painter(&target);
        p.paint(&painter);
        painter.end();
        QCOMPARE(target == blank, !visible);
    }
}

void TestCurveWidget::markerPaintsInsideItsArea_data()
{
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<bool>("active");
    QTest::newRow("inactive") << QPoint(100, 60) << false;
    QTest::newRow("active") << QPoint(600, 160) << true;
    QTest::newRow("right edge") << QPoint(919, 100) << true;
    QTest::newRow("left top corner") << QPoint(0, 0) << false;
}

// The repaint after a marker moved covers only its area: nothing it paints
// may fall outside, and a marker on the plot's edge is drawn whole inside.
void TestCurveWidget::markerPaintsInsideItsArea()
{
    QFETCH(QPoint, centre);
    QFETCH(bool, active);
    // Opaque pictures of the marker's size, one per state.
    QTemporaryDir dir;
    const QString pictureFile = markerPicture(dir);
    QVERIFY(!pictureFile.isEmpty());
    CHoverPoint p;
    p.setActiveImage(pictureFile);
    // Both states get the same opaque picture, so the rows differ only in the active flag and
    // position.
    p.setInactiveImage(pictureFile);
    p.x = centre.x();
    p.y = centre.y();
    p.active = active;
    p.label = QStringLiteral("15");
    p.labelColor = Qt::white;
    p.infoText = QStringLiteral("20200.0Hz\n-15.0dB\nBW:2.000");
    const QRect plot(0, 0, 920, 200);
    // The image is twice as high as the plot, and the shift of 100 below leaves free space above
    // and under it. Paint that strays there is found instead of being clipped.
    QImage target(920, 400, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.translate(0, 100);
    p.paint(&painter, plot);
    // The area is given in plot coordinates and has to be shifted by the same 100 pixels as the
    // painter. It is taken before end(), while the painter's font metrics are available.
    const QRect area = p.paintedArea(painter.fontMetrics(), plot).translated(0, 100);
    painter.end();
    // This starts as a null rectangle, and uniting it with single pixels grows it to the smallest
    // box around the painted ones.
    QRect painted;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // Any alpha above zero counts, so faint smoothed edges belong to the painted area too.
            if (qAlpha(target.pixel(x, y)) != 0)
                painted |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!painted.isEmpty());
    QVERIFY2(area.contains(painted), qPrintable(QStringLiteral("painted %1,%2 %3x%4 outside the area")
                                                    .arg(painted.x()).arg(painted.y())
                                                    .arg(painted.width()).arg(painted.height())));
    QVERIFY(plot.translated(0, 100).contains(painted));
    CHoverPoint moved = p;
    // A copy looks the same as its source, while a shift of one pixel already makes a difference.
    QVERIFY(moved.paintsLike(p));
    moved.x += 1;
    QVERIFY(!moved.paintsLike(p));
}

// Widgets and fonts need an application object, which this macro creates before running the tests.
QTEST_MAIN(TestCurveWidget)
#include "tst_CurveWidget.moc"
