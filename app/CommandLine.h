#pragma once

#include <optional>

// The program's own options, answered before any window or display:
// --version and --help print one line on standard output. Returns the exit
// status when the program is to end there; other arguments are left to Qt.
std::optional<int> answerCommandLine(int argc, char **argv);
