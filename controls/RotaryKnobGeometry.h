#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

// The knob's drag mapping and the figures its painting uses. Angles are in
// degrees unless the name says sixteenths (the toolkit's arc unit).
class RotaryKnobGeometry
{
public:
    // The track runs from the lower right over the top to the lower left.
    static constexpr int TrackStart16 = -45 * 16;
    static constexpr int TrackSpan16 = 270 * 16;
    static constexpr int PenWidth = 7;
    static constexpr QPoint SmallTextPos{5, 86};
    static constexpr QPoint LargeTextPos{86, 86};

    struct Step
    {
        int value;          // the new value, 0..maximum
        QPoint lastPointer; // where the next step is measured from
    };
    // One drag step from the last pointer position to pos: vertical motion
    // wins unless the horizontal is at least as large; up and right raise.
    static Step dragStep(int value, int maximum, QPoint last, QPoint pos);

    // Degrees the pointer turns from the start of the sweep; 0 when the
    // range is empty.
    static double sweepAngle(int value, int minimum, int maximum, int sweepKind);

    // The arcs' rectangle: the widget moved in by 5 at the left, 4 elsewhere.
    static QRect arcRect(QSize widget);
    // The value arc starts at the lower-left end of the track and runs
    // clockwise through the sweep angle.
    static int valueArcStart16(double angle);
    static int valueArcSpan16(double angle);
    static QColor valueArcColour(bool enabled);
};
