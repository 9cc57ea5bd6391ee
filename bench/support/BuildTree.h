#pragma once

#include <QString>

// A file of the build tree the running benchmark belongs to. The programs a
// benchmark starts are named relative to the build folder (the one holding
// CMakeCache.txt, found above the benchmark's own folder), so that its
// compiles are alike in every clone. Falls back to `relative` as it is.
QString inBuildTree(const char *relative);
