#include "CommandLine.h"

#include "ProgramVersion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {
constexpr const char *usage = "Usage: voxdesk [--help | --version]; the unit's serial ports may be named in "
                              "VOXDESK_PORTS=N=/dev/path,...\n";

// The options QApplication and its platform plugins take, with a leading
// "-" or "--"; `takesValue` ones take the next argument or "=value".
struct QtOption {
    std::string_view name;
    bool takesValue;
};
constexpr QtOption qtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},    {"qwindowtitle", true},  {"qmljsdebugger", true},
    {"session", true},      {"style", true},              {"stylesheet", true},    {"display", true},
    {"geometry", true},     {"title", true},              {"icon", true},          {"name", true},
    {"reverse", false},     {"widgetcount", false},       {"testability", false},  {"sync", false},
    {"nograb", false},      {"dograb", false},
};

// The Qt option `arg` names, or null.
const QtOption *qtOption(std::string_view arg, bool &valueAttached)
{
    if (arg.size() < 2 || arg[0] != '-')
        return nullptr;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    const std::size_t equals = arg.find('=');
    valueAttached = equals != std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    for (const QtOption &option : qtOptions)
        if (option.name == name && (option.takesValue || !valueAttached))
            return &option;
    return nullptr;
}

// The answer on standard output; a full disk or a closed pipe is an error,
// not a silent success.
int answer(const char *text)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "voxdesk: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}
} // namespace

std::optional<int> answerCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            char line[128];
            std::snprintf(line, sizeof line, "voxdesk %s (build %s)\n", ProgramVersion::number,
                          ProgramVersion::build);
            return answer(line);
        }
        if (arg == "--help" || arg == "-h")
            return answer(usage);
        // The program takes no file or other argument: one given was meant
        // for something else, and ignoring it would hide the mistake.
        if (arg.size() < 2 || arg[0] != '-') {
            std::fprintf(stderr, "voxdesk: unexpected argument '%s'\n%s", argv[i], usage);
            return 2;
        }
        bool valueAttached = false;
        if (const QtOption *option = qtOption(arg, valueAttached)) {
            if (option->takesValue && !valueAttached)
                ++i;
            continue;
        }
        std::fprintf(stderr, "voxdesk: unknown option '%s'\n%s", argv[i], usage);
        return 2;
    }
    return std::nullopt;
}
