/*
 * Checks the rotary knob on two levels. The table-driven geometry tests call RotaryKnobGeometry
 * directly, turning pointer moves into values, values into sweep angles, and angles into arc
 * starts and spans. The others build a real QRotarySlider, send it mouse, key and wheel events or
 * render it into an image, and read back its value, signals and pixels. They use a range of 0..60,
 * where one pixel of drag is one unit and 30 is half the sweep.
 */
#include "MouseDrag.h"
#include "QRotarySlider.h"
#include "RotaryKnobGeometry.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>

using G = RotaryKnobGeometry;

// Qt Test runs a slot named X_data first and then X once per row, so column names and types there
// must match the QFETCH lines in X.
class TestRotaryKnob : public QObject
{
    Q_OBJECT

private slots:
    void dragStep_data();
    void dragStep();
    void sweep_data();
    void sweep();
    void arcRect();

    void pressAndReleaseInPlaceKeepsValue();
    void dragFollowsEachStep();
    void dragWithoutTrackingCommitsOnRelease();
    void keysAndWheelAreTheSliders();
    void paintsArcsAndTurnsPointer_data();
    void paintsArcsAndTurnsPointer();
};

// The larger of the two moves sets the step, and right or up raises the value. From (10, 10) to
// (13, 15) is 3 right and 5 down, so 30 becomes 25.
void TestRotaryKnob::dragStep_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("expected");
    QTest::newRow("same spot") << 30 << 60 << QPoint(10, 10) << QPoint(10, 10) << 30;
    QTest::newRow("down wins") << 30 << 60 << QPoint(10, 10) << QPoint(13, 15) << 25;
    QTest::newRow("tie goes horizontal") << 30 << 60 << QPoint(10, 10) << QPoint(14, 6) << 34;
    QTest::newRow("left lowers") << 30 << 60 << QPoint(10, 10) << QPoint(5, 8) << 25;
    QTest::newRow("up raises") << 30 << 60 << QPoint(10, 10) << QPoint(11, 3) << 37;
    // With a maximum of 10 the move is halved in integers: 3 up gives 3 / 2 = 1, so 5 becomes 6.
    QTest::newRow("short range halves") << 5 << 10 << QPoint(10, 10) << QPoint(10, 7) << 6;
    QTest::newRow("halving cuts toward zero") << 5 << 10 << QPoint(10, 10) << QPoint(10, 13) << 4;
    QTest::newRow("one pixel on short range") << 5 << 10 << QPoint(10, 10) << QPoint(10, 9) << 5;
    QTest::newRow("range of 20 is not halved") << 5 << 20 << QPoint(10, 10) << QPoint(10, 7) << 8;
    // The result is clamped to the range: 490 down from 30 ends at 0, and 510 up ends at 60.
    QTest::newRow("far down stops at 0") << 30 << 60 << QPoint(10, 10) << QPoint(10, 500) << 0;
    QTest::newRow("far up stops at maximum") << 30 << 60 << QPoint(10, 10) << QPoint(10, -500) << 60;
}

void TestRotaryKnob::dragStep()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(QPoint, last);
    QFETCH(QPoint, pos);
    QFETCH(int, expected);
    const G::Step step = G::dragStep(value, maximum, last, pos);
    QCOMPARE(step.value, expected);
    // The next step is measured from here, even when halving swallowed it.
    QCOMPARE(step.lastPointer, pos);
}

// Arcs are in sixteenths of a degree, counted anticlockwise from three o'clock as QPainter takes
// them. The sweep runs clockwise from 225 degrees, and the arc is drawn from its value end back to
// there: for 135 degrees it starts at (225 - 135) * 16 = 1440 and spans 135 * 16 = 2160.
void TestRotaryKnob::sweep_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("start16");
    QTest::addColumn<int>("span16");
    QTest::newRow("half of 0..60") << 30 << 0 << 60 << 0 << 135.0 << 1440 << 2160;
    QTest::newRow("minimum") << 0 << 0 << 60 << 0 << 0.0 << 3600 << 0;
    QTest::newRow("maximum") << 60 << 0 << 60 << 4 << 270.0 << -720 << 4320;
    // Degrees are cut to whole numbers before scaling: 4.5 gives a start of 220 * 16 = 3520, not
    // 3528, and a span of 4 * 16 = 64.
    QTest::newRow("fraction truncated") << 1 << 0 << 60 << 0 << 4.5 << 3520 << 64;
    QTest::newRow("offset range") << 15 << 10 << 20 << 0 << 135.0 << 1440 << 2160;
    // Here the angle does not stretch to the maximum: 30 of 30 gets the same 135 degrees as 30 of
    // 60. In the next row 61 therefore runs past the usual 270.
    QTest::newRow("kind 10, max 30") << 30 << 0 << 30 << 10 << 135.0 << 1440 << 2160;
    QTest::newRow("kind 10, max 61") << 61 << 0 << 61 << 10 << 274.0 << -784 << 4384;
    QTest::newRow("kind 30, max 60") << 30 << 0 << 60 << 30 << 135.0 << 1440 << 2160;
    // With minimum equal to maximum there is no range to divide by, and the angle must come out as
    // 0.
    QTest::newRow("empty range") << 5 << 5 << 5 << 0 << 0.0 << 3600 << 0;
}

void TestRotaryKnob::sweep()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, kind);
    QFETCH(double, angle);
    QFETCH(int, start16);
    QFETCH(int, span16);
    const double a = G::sweepAngle(value, minimum, maximum, kind);
    QCOMPARE(a, angle);
    QCOMPARE(G::valueArcStart16(a), start16);
    QCOMPARE(G::valueArcSpan16(a), span16);
}

void TestRotaryKnob::arcRect()
{
    // The inset is 5 at the left and 4 at the top, with 9 off the width and 8 off the height. The
    // paint test's sample at x = 5 depends on it.
    QCOMPARE(G::arcRect(QSize(96, 96)), QRect(5, 4, 87, 88));
    QCOMPARE(G::arcRect(QSize(60, 40)), QRect(5, 4, 51, 32));
}

void TestRotaryKnob::pressAndReleaseInPlaceKeepsValue()
{
    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(30);
    // The spy is attached after setValue, so the setup change is not counted.
    QSignalSpy changed(&knob, &QAbstractSlider::valueChanged);
    QTest::mousePress(&knob, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(knob.isSliderDown());
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(!knob.isSliderDown());
    QCOMPARE(knob.value(), 30);
    QCOMPARE(changed.count(), 0);
}

void TestRotaryKnob::dragFollowsEachStep()
{
    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(30);
    QSignalSpy changed(&knob, &QAbstractSlider::valueChanged);
    QTest::mousePress(&knob, Qt::RightButton, {}, QPoint(40, 40));
    dragTo(&knob, QPoint(43, 45), Qt::RightButton); // 3 right, 5 down: -5
    QCOMPARE(knob.value(), 25);
    // Measured from the last point (43, 45), not from the press, which would make it 7 right and 1
    // down.
    dragTo(&knob, QPoint(47, 41), Qt::RightButton); // 4 right, 4 up: +4
    QCOMPARE(knob.value(), 29);
    dragTo(&knob, QPoint(47, 900), Qt::RightButton);
    QCOMPARE(knob.value(), 0);
    // The release applies a step of its own. It counts from y = 900 although the value had already
    // stopped at 0, so turning back takes effect at once.
    QTest::mouseRelease(&knob, Qt::RightButton, {}, QPoint(47, 890)); // 10 up
    QCOMPARE(knob.value(), 10);
    QVERIFY(!knob.isSliderDown());
    // One signal for each change: 25, 29, 0 and 10.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(changed.last().at(0).toInt(), 10);
}

void TestRotaryKnob::dragWithoutTrackingCommitsOnRelease()
{
    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(30);
    knob.setTracking(false);
    QTest::mousePress(&knob, Qt::LeftButton, {}, QPoint(40, 40));
    dragTo(&knob, QPoint(40, 30));
    dragTo(&knob, QPoint(40, 20));
    QCOMPARE(knob.value(), 30);
    // Without tracking the steps add up in sliderPosition, 30 + 10 + 10, and value stays put until
    // the release adds its 5.
    QCOMPARE(knob.sliderPosition(), 50);
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, QPoint(40, 15));
    QCOMPARE(knob.value(), 55);
}

void TestRotaryKnob::keysAndWheelAreTheSliders()
{
    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(30);
    QCOMPARE(knob.focusPolicy(), Qt::ClickFocus);
    QTest::keyClick(&knob, Qt::Key_Up);
    QCOMPARE(knob.value(), 31);
    QTest::keyClick(&knob, Qt::Key_End);
    QCOMPARE(knob.value(), 60);
    QTest::keyClick(&knob, Qt::Key_Home);
    QCOMPARE(knob.value(), 0);

    // Home left the value at 0; from 30 the wheel step has room below the maximum.
    knob.setValue(30);
    const QPointF at(48, 48);
    // An angle delta of 120 is one wheel notch. With 3 scroll lines and a single step of 1, the
    // value becomes 33.
    QWheelEvent wheel(at, knob.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&knob, &wheel);
    QCOMPARE(knob.value(), 30 + QApplication::wheelScrollLines() * knob.singleStep());
}

void TestRotaryKnob::paintsArcsAndTurnsPointer_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("arcGrey");    // at nine o'clock on the arcs
    QTest::addColumn<QPoint>("pointer"); // a pixel on the pointer
    // The value arc's colour blended over the black track.
    QTest::newRow("half, enabled") << 30 << true << 98 << QPoint(48, 34);
    QTest::newRow("half, disabled") << 30 << false << 63 << QPoint(48, 34);
    // The empty arc leaves the black track bare. The pointer aims down left, 11 pixels each way
    // from the centre (48, 48); at half it aims straight up.
    QTest::newRow("at rest") << 0 << true << 0 << QPoint(37, 59);
}

void TestRotaryKnob::paintsArcsAndTurnsPointer()
{
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(int, arcGrey);
    QFETCH(QPoint, pointer);
    // No skin pictures are linked into this test, so the plain dial shows.
    if (!QPixmap(":/buttons/images/but/rot_backup.png").isNull())
        QSKIP("the dial picture is present and covers the plain dial");
    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(value);
    knob.setEnabled(enabled);
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Leaving out DrawWindowBackground keeps the white fill wherever the knob paints nothing,
    // which the gap check needs.
    knob.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // Nine o'clock lies 45 degrees into the sweep and three o'clock 225, so a half value of 135
    // covers the first but not the second.
    const QColor arc = image.pixelColor(5, 48);
    QVERIFY2(std::abs(arc.red() - arcGrey) <= 3, qPrintable(arc.name()));
    QCOMPARE(image.pixelColor(91, 48), QColor(Qt::black)); // track only, at three o'clock
    QCOMPARE(image.pixelColor(48, 93), QColor(Qt::white)); // the gap at the bottom
    QVERIFY2(image.pixelColor(pointer).red() < 100, "pointer not where its angle puts it");

    knob.resize(60, 60); // smaller than its art: still paints, texts at fixed points
    knob.render(&image);
}

QTEST_MAIN(TestRotaryKnob)
#include "tst_RotaryKnob.moc"
