/*
 * Replaces this process with `xvfb-run` on the same command line; an inherited environment
 * variable marks the second pass.
 */
#include "OwnDisplay.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
const char *const OwnDisplaySet = "VOXDESK_BENCH_OWN_XVFB";
}

void runOnOwnDisplay(char **argv)
{
    if (std::getenv(OwnDisplaySet))
        return;
    // Must precede execvp: the restarted program sees it and returns at once instead of restarting
    // itself again.
    setenv(OwnDisplaySet, "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<char *> args{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"), const_cast<char *>("-s"),
                             const_cast<char *>("-screen 0 1280x1024x24 -nolisten tcp")};
    for (char **a = argv; *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "%s: cannot start xvfb-run (package xvfb)\n", argv[0]);
}
