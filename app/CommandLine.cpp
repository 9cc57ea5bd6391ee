#include "CommandLine.h"

#include "ProgramVersion.h"

#include <cstdio>
#include <cstring>

std::optional<int> answerCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("voxdesk %s (build %s)\n", ProgramVersion::number, ProgramVersion::build);
            return 0;
        }
        if (std::strcmp(arg, "--help") == 0) {
            std::printf("Usage: voxdesk [--help | --version]; the unit's serial ports may be named in "
                        "VOXDESK_PORTS=N=/dev/path,...\n");
            return 0;
        }
    }
    return std::nullopt;
}
