#pragma once

class QMainWindow;

// Places the fixed-size window centred on its screen's work area, never
// above or left of it. Where the work area is smaller than the window (a
// laptop at a large scale), the window takes the work area's size and its
// content scrolls; on a screen it fits, the window is left as it is.
void fitToScreen(QMainWindow &window);

// Once shown, with the frame the desktop gave it: moved down or right where
// its frame starts above or left of the work area.
void keepOnWorkArea(QMainWindow &window);
