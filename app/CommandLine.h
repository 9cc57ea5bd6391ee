#pragma once

#include <optional>

// The program's own options, answered before any window or display:
// --version and --help (or -h) print one line on standard output. Qt's own
// options (and their values) are left to Qt; any other option or argument
// prints the usage on standard error. Returns the exit status when the
// program is to end there: 0 after an answer, 1 when it could not be
// written, 2 for an unknown option or a stray argument.
std::optional<int> answerCommandLine(int argc, char **argv);
