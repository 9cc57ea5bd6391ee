#pragma once

// Keeps the keyboard focus of every window of the program on controls the
// user can see. Pages lie over one another, dialogs keep controls beyond
// their edges: a Tab, Shift+Tab or a window taking the focus that would land
// on such a control walks on along the focus chain to the next one that can
// be seen, and a window with none takes no focus at all. A control scrolled
// out of view counts as seen: Tab scrolls it into view.
namespace FocusWalk {

// Installed once on the application; later calls do nothing.
void install();

} // namespace FocusWalk
