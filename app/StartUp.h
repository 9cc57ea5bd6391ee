#pragma once

class CMainWindow;
class QString;

// The program's style sheet, from its resources.
QString programStyleSheet();

// The start-up steps after the main window is built: the microphone page's
// knob skin, the first broadcasts, placement on the screen, the style sheet (unless the
// program already wears it), showing the window and selecting the first
// channel page.
void startUp(CMainWindow &window);
