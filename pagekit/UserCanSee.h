#pragma once

class QWidget;

// Whether the user can see a widget and reach it: shown, enabled, and the
// topmost widget of its window at its own centre (no page, panel or cover
// lies over it).
bool userCanSee(const QWidget *widget);
