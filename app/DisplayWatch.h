#pragma once

#include <functional>
#include <string>

// What becomes of the display's failures. A display that cannot be opened
// is one line on standard error and exit status 1, where Qt would abort
// with a core dump; a lost X server first ends the session with the unit,
// since Qt exits at once after saying so.
namespace DisplayWatch {

// Before the application object: from here on the start is watched, and
// what Qt says meanwhile is held back until started().
void install(std::function<void()> onLoss);
// The application object exists: what was held back is said, and from now
// on only the loss of the display is watched.
void started();

// The line printed when no display opens, from the environment given.
std::string noDisplayLine(const char *display, const char *waylandDisplay, const char *platform);

}
