#pragma once

class QString;

// What the whole program wears, whatever the desktop and its locale: the
// skin's style sheet on every window it opens, parentless boxes and Qt's
// own dialogs included, a frame around the control with the keyboard
// focus, and its Chinese texts in Simplified Chinese forms.
void dressApplication(const QString &styleSheet);
