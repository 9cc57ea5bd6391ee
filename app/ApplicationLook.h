#pragma once

class QString;

// What the whole program wears: the skin's style sheet on every window it
// opens, parentless boxes and Qt's own dialogs included, and a frame around
// the control with the keyboard focus.
void dressApplication(const QString &styleSheet);
