#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMainWindow;

// How the fixed-size window lies on a work area, given the frame the
// desktop puts around it: centred, never above or left of the area. Where
// the area holds the window and its frame, the window keeps its size;
// otherwise it takes the room there is and its content scrolls, growing by
// a scroll bar where the other side has room for it.
struct ScreenFitPlan {
    QSize size;
    // The frame's top-left corner.
    QPoint position;
    bool scrolls = false;
};
ScreenFitPlan planScreenFit(const QRect &workArea, QSize content, const QMargins &frame, QSize scrollBars);

// Fits the window before it is shown, allowing for a title bar, since the
// frame is not known yet.
void fitToScreen(QMainWindow &window);

// Once shown, and whenever the desktop gives it another frame: fitted again
// with that frame, so a guessed title bar costs no scroll bar, and moved
// down or right where its frame starts above or left of the work area.
void keepOnWorkArea(QMainWindow &window);
