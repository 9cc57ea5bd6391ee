/*
 * Tests the two curve editors on two levels. The table-driven tests call the rules for hitting and
 * dragging directly, with no widget; the widget tests then send mouse events to MikeMultComp and
 * CompressorCur and read their public fields. A drag needs a press that picks a handle, then a
 * move sent by dragTo, then a release that sets the selection back to 255. Coordinates are plot
 * pixels with y growing downwards, so a smaller y means a higher output.
 */
#include "CompressorCur.h"
#include "CompressorCurveGeometry.h"
#include "MikeCurveRules.h"
#include "MikeMultComp.h"
#include "MouseDrag.h"

#include <QImage>
#include <QPolygon>
#include <QRandomGenerator>
#include <QtTest>

using Mike = MikeCurveRules;
using Comp = CompressorCurveGeometry;

namespace {
// Tables hold the points as a QPolygon, a type Qt's meta-type system already knows, and this turns
// them into the array the rules work on. The polygon must have at least six points, since at()
// does not accept an index past the end.
Mike::Points toPoints(const QPolygon& polygon)
{
    Mike::Points points;
    for (int i = 0; i < 6; ++i)
        points[i] = polygon.at(i);
    return points;
}
QPolygon initialPolygon()
{
    const Mike::Points p = Mike::initialPoints();
    return QPolygon({p[0], p[1], p[2], p[3], p[4], p[5]});
}
// The box of the red outline pixels near `at` on the painted plot.
QRect redOutline(const QImage& image, QPoint at)
{
    // The box starts out null, and uniting it with a one-pixel rectangle makes it grow to the
    // smallest box around the red pixels found. It stays null if there are none.
    QRect box;
    // The window reaches 12 pixels to either side and is clipped to the image, so points on the
    // edge do not lead to reads outside it.
    const QRect near = QRect(at - QPoint(12, 12), QSize(25, 25)) & image.rect();
    for (int y = near.top(); y <= near.bottom(); ++y) {
        for (int x = near.left(); x <= near.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Red has to lead green by more than 60, which leaves out grey, white and black, where
            // the two are equal, as well as the green curve.
            if (c.red() > 100 && c.red() > c.green() + 60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
} // namespace

// The slots go from the pure rules to the widgets, so when both fail the first failure points at
// the rule and not at the event handling.
class TestCompressorEditors : public QObject
{
    Q_OBJECT

private slots:
    void initialPoints();
    void hitPoint_data();
    void hitPoint();
    void movePoint_data();
    void movePoint();
    void dragsKeepInputsOrdered();

    void handles_data();
    void handles();
    void hitHandle_data();
    void hitHandle();
    void thresholdDrag_data();
    void thresholdDrag();
    void ratioDrag_data();
    void ratioDrag();

    void mikeWidgetDrag();
    void mikeWidgetMissAndOtherButton();
    void mikeWidgetPaints();
    void compressorWidgetDrags();
    void compressorWidgetRatioOff();
    void compressorWidgetPaints();
    void edgeHandleDrawnWholeAndTakenThere_data();
    void edgeHandleDrawnWholeAndTakenThere();
};

void TestCompressorEditors::initialPoints()
{
    // Output equals input at the start: every point satisfies y = 192 - x, as in 60 and 132.
    const Mike::Points expected{
        {QPoint(30, 162), QPoint(60, 132), QPoint(90, 102), QPoint(120, 72), QPoint(150, 42), QPoint(192, 0)}};
    QCOMPARE(Mike::initialPoints(), expected);
}

void TestCompressorEditors::hitPoint_data()
{
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("hit");
    const QPolygon initial = initialPolygon();
    QTest::newRow("near point 1") << initial << QPoint(62, 130) << 1;
    // The box runs from 5 pixels before the point to 4 after it. For the point (30, 162) x = 25
    // still hits, while 35 in the next row already misses.
    QTest::newRow("box top-left corner") << initial << QPoint(25, 157) << 0;
    QTest::newRow("box is 10 wide") << initial << QPoint(35, 162) << Mike::NoPoint;
    QTest::newRow("far from all") << initial << QPoint(10, 10) << Mike::NoPoint;
    const QPolygon crowded({QPoint(30, 162), QPoint(34, 160), QPoint(90, 102), QPoint(120, 72),
        QPoint(150, 42), QPoint(192, 0)});
    // The position (31, 161) lies in the boxes of both point 0 and point 1. Taking the later one
    // settles which point a press picks when they crowd together.
    QTest::newRow("later point wins") << crowded << QPoint(31, 161) << 1;
}

void TestCompressorEditors::hitPoint()
{
    QFETCH(QPolygon, points);
    QFETCH(QPoint, pos);
    QFETCH(int, hit);
    QCOMPARE(Mike::hitPoint(toPoints(points), pos), hit);
}

void TestCompressorEditors::movePoint_data()
{
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");
    const QPolygon initial = initialPolygon();
    // The expected values are for a pointer that has first gone through dragPointer, as the test
    // below does, so they are not what movePoint gives for the raw position.
    QTest::newRow("first to the corner") << initial << 0 << QPoint(-10, 300) << QPoint(2, 192);
    QTest::newRow("first at x 1 stays") << initial << 0 << QPoint(1, 180) << QPoint(1, 180);
    QTest::newRow("first, pointer far left") << initial << 0 << QPoint(-35, 144) << QPoint(2, 192);
    // Inputs keep a distance of 2, so with the second point at 60 the first stops at 58. Its
    // output ends level with the second point's 132.
    QTest::newRow("first bounded by second") << initial << 0 << QPoint(80, 100) << QPoint(58, 132);
    // The last point's input is fixed at 192; only its output follows the pointer.
    QTest::newRow("last to the top") << initial << 5 << QPoint(190, -30) << QPoint(192, 0);
    QTest::newRow("last stops at point 4") << initial << 5 << QPoint(100, -30) << QPoint(192, 42);
    QTest::newRow("middle bounded by right") << initial << 2 << QPoint(200, 10) << QPoint(118, 72);
    QTest::newRow("middle bounded by left") << initial << 2 << QPoint(0, 0) << QPoint(62, 130);
    QTest::newRow("output at most 24 above") << initial << 2 << QPoint(100, 20) << QPoint(100, 72);
    // Besides the input, the output keeps 2 away from the left neighbour as well: that one lies at
    // 102, so this point goes no lower than 100.
    QTest::newRow("below the plot") << initial << 3 << QPoint(100, 400) << QPoint(100, 100);
    // The inputs 60, 61 and 62 are closer than dragging lets them get. The left limit, 60 + 2,
    // then contradicts the right one, 62 - 2, and the row fixes which of them holds.
    const QPolygon crowded({QPoint(60, 100), QPoint(61, 99), QPoint(62, 99), QPoint(120, 72),
        QPoint(150, 42), QPoint(192, 0)});
    QTest::newRow("left neighbour wins") << crowded << 1 << QPoint(100, 50) << QPoint(62, 98);
    // The left neighbour's output is 1, so keeping 2 above it would ask for -1. The result has to
    // be held at 0, the top of the plot.
    const QPolygon top({QPoint(30, 162), QPoint(60, 132), QPoint(90, 102), QPoint(120, 1),
        QPoint(150, 0), QPoint(192, 0)});
    QTest::newRow("crowded at the top stays inside") << top << 4 << QPoint(150, 50) << QPoint(150, 0);
}

void TestCompressorEditors::movePoint()
{
    QFETCH(QPolygon, points);
    QFETCH(int, n);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);
    Mike::Points p = toPoints(points);
    QVERIFY(Mike::movePoint(p, n, Mike::dragPointer(pointer)));
    QCOMPARE(p[n], expected);
    // A drag is limited by the neighbours and does not push them along, so the other five points
    // must be exactly where they were.
    for (int i = 0; i < 6; ++i) {
        if (i != n)
            QCOMPARE(p[i], points.at(i));
    }
    // Valid indexes are 0 to 5. An index of 6 has to be refused before any point is touched.
    Mike::Points untouched = toPoints(points);
    QVERIFY(!Mike::movePoint(untouched, 6, pointer));
    QCOMPARE(untouched, toPoints(points));
}

void TestCompressorEditors::dragsKeepInputsOrdered()
{
    // Whatever the user drags, the inputs stay at least 2 apart, so the
    // curve the page sends is a function of the input, and every point
    // stays on the plot's 0..192 scale.
    QRandomGenerator random(20261215);
    // The points carry over from step to step, so the drags build on each other and reach
    // arrangements that a single move from the start would not.
    Mike::Points p = Mike::initialPoints();
    for (int step = 0; step < 5000; ++step) {
        const int n = random.bounded(6);
        // The upper bound is exclusive, so both coordinates run from -40 to 239 and leave the
        // 0..192 plot on either side.
        const QPoint pointer(random.bounded(-40, 240), random.bounded(-40, 240));
        Mike::movePoint(p, n, Mike::dragPointer(pointer));
        // The message names the step and the point; with the fixed seed the same sequence can be
        // run again up to that step.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(p[i + 1].x() >= p[i].x() + 2, qPrintable(QString("step %1 point %2").arg(step).arg(i)));
        QVERIFY(p[0].x() >= 1);
        QCOMPARE(p[5].x(), 192);
        for (const QPoint& point : p)
            QVERIFY2(point.y() >= 0 && point.y() <= 192, qPrintable(QString("step %1").arg(step)));
    }
}

void TestCompressorEditors::handles_data()
{
    QTest::addColumn<float>("threshold");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("thresholdAt");
    QTest::addColumn<int>("ratioY");
    // One dB is 2.5 pixels counted from -40, so 10 dB gives x = 50 * 2.5 = 125 and y = 150 - 125 =
    // 25. At 2:1 the ratio handle sits at half that height, 12.5, cut to 12.
    QTest::newRow("initial, 2:1") << 10.0f << 0 << true << QPoint(125, 25) << 12;
    // With the ratio off the handle sits level with the threshold point, which makes the line
    // beyond it flat.
    QTest::newRow("initial, ratio off") << 10.0f << 0 << false << QPoint(125, 25) << 25;
    QTest::newRow("-20 dB, 2:1") << -20.0f << 0 << true << QPoint(50, 100) << 50;
    // Step 6 means 128:1, so the handle's y is 100 * (1 - 1/128) = 99.2, cut to 99.
    QTest::newRow("-20 dB, 128:1") << -20.0f << 6 << true << QPoint(50, 100) << 99;
    QTest::newRow("steps above 6 read as 6") << -20.0f << 9 << true << QPoint(50, 100) << 99;
    // -20.5 dB gives x = 48.75 and y = 101.25. Both are cut and not rounded, so they add up to 149
    // here and not to 150.
    QTest::newRow("fraction truncated") << -20.5f << 0 << true << QPoint(48, 101) << 50;
    QTest::newRow("floor") << -40.0f << 1 << true << QPoint(0, 150) << 112;
}

void TestCompressorEditors::handles()
{
    QFETCH(float, threshold);
    QFETCH(int, ratio);
    QFETCH(bool, enabled);
    QFETCH(QPoint, thresholdAt);
    QFETCH(int, ratioY);
    const Comp::Handles h = Comp::handles(threshold, ratio, enabled);
    QCOMPARE(h.threshold, thresholdAt);
    QCOMPARE(h.ratio, QPoint(150, ratioY));
}

void TestCompressorEditors::hitHandle_data()
{
    QTest::addColumn<float>("threshold");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("hit");
    // In the last two columns 0 is the threshold handle, 1 the ratio handle and 255 none. The
    // current value goes in because a miss hands it back unchanged.
    QTest::newRow("threshold") << 10.0f << true << QPoint(127, 27) << 255 << 0;
    QTest::newRow("ratio") << 10.0f << true << QPoint(148, 10) << 255 << 1;
    QTest::newRow("ratio off") << 10.0f << false << QPoint(148, 10) << 255 << 255;
    QTest::newRow("miss keeps current") << 10.0f << true << QPoint(10, 10) << 1 << 1;
    // At +18 dB the threshold handle (145, 5) overlaps the ratio handle (150, 2).
    QTest::newRow("ratio wins overlap") << 18.0f << true << QPoint(146, 3) << 255 << 1;
    QTest::newRow("overlap, ratio off") << 18.0f << false << QPoint(146, 3) << 255 << 0;
}

void TestCompressorEditors::hitHandle()
{
    QFETCH(float, threshold);
    QFETCH(bool, enabled);
    QFETCH(QPoint, pos);
    QFETCH(int, current);
    QFETCH(int, hit);
    // Ratio step 0 is used for all rows, so the ratio handle is at half the threshold's y when it
    // is on.
    QCOMPARE(Comp::hitHandle(Comp::handles(threshold, 0, enabled), enabled, pos, current), hit);
}

void TestCompressorEditors::thresholdDrag_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("threshold");
    // Turns a height back into dB: (150 - 60) / 2.5 - 40 = -4.
    QTest::newRow("height 60") << QPoint(100, 60) << -20.0f << -4.0f;
    // The height may not be less than 126 - x. At x = 100 the pointer's 0 becomes 26, and (150 -
    // 26) / 2.5 - 40 = 9.6.
    QTest::newRow("bounded by 126 - x") << QPoint(100, 0) << -20.0f << 9.6f;
    // Height 0 would mean 20 dB, so the upper limit of 16 passed by the test takes effect.
    QTest::newRow("upper limit") << QPoint(140, 0) << -20.0f << 16.0f;
    QTest::newRow("lower limit") << QPoint(100, 150) << -20.0f << -20.0f;
    // At x = 0 the height is raised from 60 to 126, which stands for -30.4 dB and is then held at
    // the lower limit.
    QTest::newRow("far left pins low") << QPoint(0, 60) << -20.0f << -20.0f;
    QTest::newRow("below the plot") << QPoint(100, 400) << -40.0f << -40.0f;
}

void TestCompressorEditors::thresholdDrag()
{
    QFETCH(QPoint, pointer);
    QFETCH(float, lower);
    QFETCH(float, threshold);
    QCOMPARE(Comp::thresholdForHeight(Comp::dragHeight(pointer), lower, 16.0f), threshold);
}

void TestCompressorEditors::ratioDrag_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ratio");
    // Threshold -20 dB: levels 50, 75, 87.5, 93.75, 96.875, 98.4375, 99.21875.
    QTest::newRow("above all") << 40 << 0;
    QTest::newRow("on the first") << 50 << 0;
    QTest::newRow("4:1") << 80 << 1;
    QTest::newRow("on 4:1") << 75 << 1;
    // The step chosen is the last one whose level is not below the pointer on the screen: 99 is
    // past 98.4375 but not yet at 99.21875, which gives step 5. Above the first level the answer
    // stays 0.
    QTest::newRow("64:1") << 99 << 5;
    QTest::newRow("128:1") << 100 << 6;
    QTest::newRow("below the plot") << 400 << 6;
}

void TestCompressorEditors::ratioDrag()
{
    QFETCH(int, height);
    QFETCH(int, ratio);
    const QPoint t = Comp::thresholdPoint(-20.0f);
    // The pointer is put at x = 150, where 126 - x is negative, so the limit used for threshold
    // drags does not alter these heights.
    QCOMPARE(Comp::ratioIndexForHeight(Comp::dragHeight(QPoint(150, height)), t), ratio);
}

void TestCompressorEditors::mikeWidgetDrag()
{
    MikeMultComp comp;
    // At the plot's own size, widget positions and plot coordinates are the same numbers.
    comp.resize(192, 192);
    QTest::mousePress(&comp, Qt::LeftButton, {}, QPoint(90, 102));
    QCOMPARE(comp.selectedPoint, 2);
    dragTo(&comp, QPoint(90, 102)); // rule leaves it in place: still counts
    QCOMPARE(comp.changedCountdown, 10);
    QCOMPARE(comp.lastMovedPoint, 2);
    // The countdown is cleared so that the next check proves the second drag set it again.
    comp.changedCountdown = 0;
    dragTo(&comp, QPoint(200, 10));
    QCOMPARE(comp.points[2], QPoint(118, 72));
    QCOMPARE(comp.changedCountdown, 10);
    QTest::mouseRelease(&comp, Qt::LeftButton, {}, QPoint(200, 10));
    QCOMPARE(comp.selectedPoint, 255);

    // Resetting the points is not a user's drag: it must not start the countdown, and it leaves
    // the last moved point as it was.
    comp.changedCountdown = 0;
    comp.resetPoints();
    QCOMPARE(comp.points, Mike::initialPoints());
    QCOMPARE(comp.changedCountdown, 0);
    QCOMPARE(comp.lastMovedPoint, 2);
}

void TestCompressorEditors::mikeWidgetMissAndOtherButton()
{
    MikeMultComp comp;
    comp.resize(192, 192);
    // The press is exactly on point 1, so only the wrong button can be the reason that nothing is
    // picked.
    QTest::mousePress(&comp, Qt::RightButton, {}, QPoint(60, 132));
    QCOMPARE(comp.selectedPoint, 255);
    dragTo(&comp, QPoint(70, 100), Qt::RightButton);
    QTest::mouseRelease(&comp, Qt::RightButton, {}, QPoint(70, 100));
    QTest::mousePress(&comp, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(comp.selectedPoint, 255);
    // The left button is held but the press picked no point, so the move must change neither the
    // points nor the countdown.
    dragTo(&comp, QPoint(70, 100));
    QCOMPARE(comp.points, Mike::initialPoints());
    QCOMPARE(comp.changedCountdown, 0);
    QCOMPARE(comp.lastMovedPoint, -1);
}

void TestCompressorEditors::mikeWidgetPaints()
{
    MikeMultComp comp;
    comp.resize(250, 250); // larger than the plot: the rest stays unpainted
    QImage image(250, 250, QImage::Format_ARGB32);
    // White marks whatever the widget does not paint. Rendering with DrawChildren alone leaves out
    // the window background, which would otherwise cover it.
    image.fill(Qt::white);
    comp.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::black));   // above the curve
    QVERIFY(image.pixelColor(185, 185) != QColor(Qt::black)); // under it, filled
    QCOMPARE(image.pixelColor(220, 220), QColor(Qt::white));
    comp.render(&image); // the kept image is reused
}

void TestCompressorEditors::compressorWidgetDrags()
{
    CompressorCur comp;
    comp.resize(150, 150);
    QCOMPARE(comp.lastMovedHandle, 0);
    // The ratio handle is off in a new widget and has to be turned on before it can be picked.
    comp.ratioHandleEnabled = 1;
    QTest::mousePress(&comp, Qt::LeftButton, {}, QPoint(125, 25));
    QCOMPARE(comp.dragHandle, 0);
    QCOMPARE(comp.ratioY, 12);
    // The field already starts at 0, the very value expected after the drag, so it is set to -1 to
    // make the change visible.
    comp.lastMovedHandle = -1;
    dragTo(&comp, QPoint(100, 60));
    QCOMPARE(comp.threshold, -4.0f);
    QCOMPARE(comp.lastMovedHandle, 0);
    QTest::mouseRelease(&comp, Qt::LeftButton, {}, QPoint(100, 60));
    QCOMPARE(comp.dragHandle, 255);

    // Setting the threshold directly moves the ratio handle to y = 50, so the press below has to
    // work with fresh positions and not with those of the first drag.
    comp.threshold = -20.0f;
    comp.lastMovedHandle = -1;
    QTest::mousePress(&comp, Qt::LeftButton, {}, QPoint(146, 50)); // on its square, moved in
    QCOMPARE(comp.dragHandle, 1);
    // Height 80 lies between the 4:1 level at 75 and the next at 87.5, hence step 1.
    dragTo(&comp, QPoint(150, 80));
    QCOMPARE(comp.ratioIndex, 1);
    QCOMPARE(comp.lastMovedHandle, 1);
    QCOMPARE(comp.threshold, -20.0f);
    QTest::mouseRelease(&comp, Qt::LeftButton, {}, QPoint(150, 80));
}

void TestCompressorEditors::compressorWidgetRatioOff()
{
    CompressorCur comp;
    comp.resize(150, 150);
    comp.lastMovedHandle = -1;
    // The spot is where the ratio handle would be when off, and 25 pixels from the threshold
    // handle, so neither can be taken.
    QTest::mousePress(&comp, Qt::LeftButton, {}, QPoint(150, 25));
    QCOMPARE(comp.dragHandle, 255); // no ratio handle to take
    comp.dragHandle = 1;            // even when set directly, the drag does nothing
    dragTo(&comp, QPoint(150, 100));
    QCOMPARE(comp.ratioIndex, 0);
    QCOMPARE(comp.lastMovedHandle, -1);
}

void TestCompressorEditors::compressorWidgetPaints()
{
    CompressorCur comp;
    comp.resize(150, 150);
    comp.ratioHandleEnabled = 1;
    QImage image(150, 150, QImage::Format_ARGB32);
    comp.render(&image);
    // Painting also stores the handle positions in the widget's fields, here those of the default
    // 10 dB at 2:1.
    QCOMPARE(comp.thresholdX, 125);
    QCOMPARE(comp.thresholdY, 25);
    QCOMPARE(comp.ratioX, 150);
    QCOMPARE(comp.ratioY, 12);
    QCOMPARE(image.pixelColor(125, 25), QColor(Qt::lightGray)); // handle fill
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::black));
    // The sum of 60 and 90 is 150, so the pixel is on the diagonal, and it lies left of the
    // threshold at x = 125, where the curve is not yet bent.
    const QColor curve = image.pixelColor(60, 90);               // on the one-to-one line
    QVERIFY2(curve.green() > 200 && curve.red() < 60, qPrintable(curve.name()));
}

// A handle whose point lies on the plot's edge is drawn whole, moved in,
// and a press on what is drawn takes it.
void TestCompressorEditors::edgeHandleDrawnWholeAndTakenThere_data()
{
    QTest::addColumn<bool>("mike");
    QTest::addColumn<float>("threshold");
    QTest::addColumn<bool>("ratioOn");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("ratio handle, right edge") << false << 10.0f << true << 1 << QPoint(150, 12);
    // At 20 dB both handles of the compressor fall on the corner (150, 0), so this row also needs
    // the ratio handle to win the overlap.
    QTest::newRow("ratio handle, top right") << false << 20.0f << true << 1 << QPoint(150, 0);
    QTest::newRow("mike end point, top right") << true << 0.0f << false << 5 << QPoint(192, 0);
    QTest::newRow("mike first point, bottom") << true << 0.0f << false << 0 << QPoint(2, 192);
}

void TestCompressorEditors::edgeHandleDrawnWholeAndTakenThere()
{
    QFETCH(bool, mike);
    QFETCH(float, threshold);
    QFETCH(bool, ratioOn);
    QFETCH(int, handle);
    QFETCH(QPoint, at);
    MikeMultComp mikeComp;
    CompressorCur comp;
    comp.threshold = threshold;
    // The limit is raised to 20 dB to match the row that puts the threshold there.
    comp.upperLimit = 20.0f;
    comp.ratioHandleEnabled = ratioOn ? 1 : 0;
    mikeComp.points[0] = QPoint(2, 192);
    // The cast gives both branches the type QWidget&; the two widget classes have no common type
    // that the conditional operator could find by itself.
    QWidget& widget = mike ? static_cast<QWidget&>(mikeComp) : comp;
    const int size = mike ? Mike::PlotSize : Comp::PlotSize;
    widget.resize(size, size);
    QImage image(size, size, QImage::Format_ARGB32);
    widget.render(&image);

    const QRect drawn = redOutline(image, at);
    // A full 10 by 10 outline inside the image shows that the square was shifted inwards and not
    // clipped at the edge.
    QCOMPARE(drawn.size(), QSize(10, 10));
    QVERIFY(image.rect().contains(drawn));
    QTest::mousePress(&widget, Qt::LeftButton, {}, drawn.center());
    QCOMPARE(mike ? int(mikeComp.selectedPoint) : int(comp.dragHandle), handle);
    // The release is needed before the second press: a miss keeps the current handle, so without
    // it the old selection would still be there.
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, drawn.center());
    // Where nothing is drawn nothing is taken, though the point lies there.
    const QPoint beyond = at + (at - drawn.center()) / 2;
    // The position continues from the square's centre through the point by half their distance,
    // and so ends beyond the plot's edge. With a centre at x = 144 and the point at 150 it is 153.
    QTest::mousePress(&widget, Qt::LeftButton, {}, beyond);
    QCOMPARE(mike ? int(mikeComp.selectedPoint) : int(comp.dragHandle), 255);
}

// Unlike the image and name tests, this one creates widgets, which need a QApplication, and
// QTEST_MAIN sets one up.
QTEST_MAIN(TestCompressorEditors)
#include "tst_CompressorEditors.moc"
