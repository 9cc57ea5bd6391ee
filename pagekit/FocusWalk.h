#pragma once

// Keeps the keyboard focus of every window of the program on controls the
// user can see. Pages lie over one another, dialogs keep controls beyond
// their edges: a Tab, Shift+Tab or a window taking the focus that would land
// on such a control walks on along the focus chain to the next one that can
// be seen, and a window with none takes no focus at all. A control scrolled
// out of view counts as seen: Tab scrolls it into view.
class QObject;

namespace FocusWalk {

// The event filter that walks it on, owned by `owner`: an application
// filter, installed where the application's filters are.
QObject *watch(QObject *owner);

} // namespace FocusWalk
