#pragma once

class CMainWindow;

// The start-up steps after the main window is built: page pointers, the
// first broadcasts, placement, style sheet, showing the window and selecting
// the first channel page.
void startUp(CMainWindow &window);
