// voxdesk-unit: plays the karaoke processor on a pseudo-terminal until SIGINT,
// SIGTERM or SIGHUP. The first line on standard output is the slave's path.
#include "UnitEmulator.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <string>

namespace {

// Goes to standard output for --help and to standard error after a bad option. The fault names
// listed here repeat the keys of kFaultNames, so a new fault has to be added in both places.
const char kUsage[] =
    "Usage: voxdesk-unit [options]\n"
    "Plays the four-channel karaoke processor on a pseudo-terminal (38400 8N1, raw).\n"
    "The first line on standard output is the path to open; nothing else is printed there.\n"
    "Serves until SIGINT, SIGTERM or SIGHUP.\n"
    "\n"
    "Options:\n"
    "  --link PATH              also make PATH a symbolic link to the slave (removed on exit)\n"
    "  --software-version N     status byte 6 the unit reports (default 10)\n"
    "  --fault NAME[:CMD[:N]]   misbehave: NAME is one of no-reply, late-reply, bad-checksum,\n"
    "                           noise-before, noise-between, cut-reply, hang-up, wrong-index,\n"
    "                           repeat-reply, foreign-first, cut-then-whole, false-header,\n"
    "                           wrong-length, request-index;\n"
    "                           CMD a command byte (e.g. 0xF1; default every command);\n"
    "                           N how many requests (default until exit). May be repeated.\n"
    "                           hang-up reopens the line on a new path: use it with --link.\n"
    "  --reply-delay MS[-MAX]   delay of late-reply answers (default 1000); with MAX drawn\n"
    "                           at random for each answer between MS and MAX\n"
    "  --lose-replies 1/N       withhold one answer in N, drawn at random\n"
    "  --garble-replies 1/N     flip one bit of one byte in one answer in N, drawn at random\n"
    "  --bad-checksum-replies 1/N  spoil the checksum of one answer in N, drawn at random\n"
    "  --mangle-replies 1/N     one answer in N, drawn at random, a whole frame that\n"
    "                           names an index out of range, or with a wrong length\n"
    "  --seed N                 seed of the random draws (default 1)\n"
    "  --repeat-delay MS        delay of the second answer of repeat-reply (default 60)\n"
    "  --ignore CMD[,CMD...]    drop requests of these command bytes: neither act nor answer\n"
    "  --silent-after N[:MS[:V]] answer N requests, then none; with MS answer again after\n"
    "                           that long, reporting software version V when given\n"
    "  --paced                  move bytes at the line's pace (38400 baud) in both directions\n"
    "  --verbose                log every request and answer on standard error\n"
    "SIGUSR1 mutes the unit (it keeps its port open and answers nothing, as one\n"
    "switched off behind its cable); SIGUSR2 lets it answer again.\n"
    "  --help                   show this text\n";

struct FaultName {
    const char *name;
    unitemu::Fault fault;
};

// Names are matched exactly, case included. Garble and Mangle have no entry; they are reached
// through the options that take a 1/N share.
const FaultName kFaultNames[] = {
    {"no-reply", unitemu::Fault::NoReply},         {"late-reply", unitemu::Fault::LateReply},
    {"bad-checksum", unitemu::Fault::BadChecksum}, {"noise-before", unitemu::Fault::NoiseBefore},
    {"noise-between", unitemu::Fault::NoiseBetween}, {"cut-reply", unitemu::Fault::CutReply},
    {"hang-up", unitemu::Fault::HangUp},           {"wrong-index", unitemu::Fault::WrongIndex},
    {"repeat-reply", unitemu::Fault::RepeatReply}, {"foreign-first", unitemu::Fault::ForeignFirst},
    {"cut-then-whole", unitemu::Fault::CutThenWhole}, {"false-header", unitemu::Fault::FalseHeader},
    {"wrong-length", unitemu::Fault::WrongLength}, {"request-index", unitemu::Fault::RequestIndex},
};

// Base 0 lets strtol read decimal, hex and octal: 0xF1 gives 241 and 010 gives 8. The whole text
// must be used up, so "12ms" fails. The value is overwritten even when the result is false, so
// callers must not use it then.
bool parseNumber(const std::string &text, long low, long high, long &value)
{
    // Without this test an empty text would pass as 0 wherever 0 is in range, because strtol would
    // stop at once on the terminating zero.
    if (text.empty())
        return false;
    char *end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return *end == 0 && value >= low && value <= high;
}

// "1/N": one in N.
bool parseShare(const std::string &text, long &oneIn)
{
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. "1/20" gives 20, while "2/20" and "1/0" are refused.
    return text.rfind("1/", 0) == 0 && parseNumber(text.substr(2), 1, 1000000, oneIn);
}

// "A" or "A<sep>B" with low <= A <= B <= high; A alone gives B = A.
bool parseRange(const std::string &text, char sep, long low, long high, long &first, long &last)
{
    // With no separator this is npos, and substr then takes the whole text as the first number.
    const std::size_t at = text.find(sep);
    if (!parseNumber(text.substr(0, at), low, high, first))
        return false;
    if (at == std::string::npos) {
        last = first;
        return true;
    }
    // Using the first number as the lower bound refuses a reversed range: "50-200" passes,
    // "200-50" does not.
    return parseNumber(text.substr(at + 1), first, high, last);
}

// Reads NAME[:CMD[:N]]; the parts left out stay -1, which setFault takes as every command and no
// limit. The rule is set only once the whole text has parsed, so a bad one leaves the unit
// unchanged.
bool parseFault(const std::string &faultText, unitemu::UnitEmulator &unit)
{
    const std::size_t c1 = faultText.find(':');
    const std::string name = faultText.substr(0, c1);
    long command = -1;
    long times = -1;
    if (c1 != std::string::npos) {
        const std::size_t c2 = faultText.find(':', c1 + 1);
        // For "late-reply:0xF1:3", c1 is 10 and c2 is 15, so four characters are taken and give
        // 241. Without a second colon c2 is npos and the length is so large that substr takes all
        // the rest.
        if (!parseNumber(faultText.substr(c1 + 1, c2 - c1 - 1), 0, 255, command))
            return false;
        if (c2 != std::string::npos && !parseNumber(faultText.substr(c2 + 1), 1, 1000000, times))
            return false;
    }
    for (const FaultName &f : kFaultNames) {
        if (name == f.name) {
            unit.setFault(f.fault, static_cast<int>(command), static_cast<int>(times));
            return true;
        }
    }
    return false;
}

bool parseCommandList(const std::string &text, unitemu::UnitEmulator &unit)
{
    std::vector<std::uint8_t> commands;
    std::size_t from = 0;
    // The test includes equality so that a trailing comma gets one more pass, where the empty item
    // is refused. Empty text fails the same way.
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        long command = 0;
        if (!parseNumber(text.substr(from, comma - from), 0, 255, command))
            return false;
        commands.push_back(static_cast<std::uint8_t>(command));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // Handed over in one call after the last item, so a list with a bad entry has no effect.
    unit.setIgnoredCommands(commands);
    return true;
}

bool parseSilence(const std::string &text, unitemu::UnitEmulator &unit)
{
    // Defaults for the parts left out: -1 means no end to the silence and no change of version.
    // "5:2000:12" gives 5 answers, 2000 ms of silence, then version 12.
    long values[3] = {0, -1, -1};
    const long highs[3] = {1000000, 3600000, 255};
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = text.find(':', from);
        if (!parseNumber(text.substr(from, colon - from), 0, highs[i], values[i]))
            return false;
        if (colon == std::string::npos)
            break;
        from = colon + 1;
        // A colon after the third number means a fourth part, which is refused even when empty.
        if (i == 2)
            return false;
    }
    unit.setSilentAfter(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]));
    return true;
}

// Returns the exit status so that main can report and leave in one statement; 2 marks a bad
// command line, while 1 is used when the unit cannot start.
int fail(const std::string &message)
{
    std::cerr << "voxdesk-unit: " << message << "\n" << kUsage;
    return 2;
}

} // namespace

// Options are applied to the unit as they are read, before it is started, so a bad one ends the
// program before a pseudo-terminal is opened. After that the order is: block the signals, start,
// print the path, wait for signals, stop.
int main(int argc, char **argv)
{
    unitemu::UnitEmulator unit;
    std::string link;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches no branch below and ends up in the final else.
        // The value is not inspected for dashes, so "--link --paced" takes "--paced" as the path.
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--paced") {
            unit.setPaced(true);
        } else if (arg == "--link" && hasValue) {
            link = argv[++i];
        } else if (arg == "--software-version" && hasValue) {
            if (!parseNumber(argv[++i], 0, 255, number))
                return fail("bad version: " + std::string(argv[i]));
            unit.setVersion(static_cast<std::uint8_t>(number));
        } else if (arg == "--fault" && hasValue) {
            if (!parseFault(argv[++i], unit))
                return fail("bad fault: " + std::string(argv[i]));
        } else if (arg == "--repeat-delay" && hasValue) {
            if (!parseNumber(argv[++i], 0, 60000, number))
                return fail("bad delay: " + std::string(argv[i]));
            unit.setRepeatDelayMs(static_cast<int>(number));
        } else if (arg == "--ignore" && hasValue) {
            if (!parseCommandList(argv[++i], unit))
                return fail("bad command list: " + std::string(argv[i]));
        } else if (arg == "--silent-after" && hasValue) {
            if (!parseSilence(argv[++i], unit))
                return fail("bad silence: " + std::string(argv[i]));
        } else if (arg == "--reply-delay" && hasValue) {
            long high = 0;
            // The low end lands in number; a single value fills both ends, which gives a fixed
            // delay.
            if (!parseRange(argv[++i], '-', 0, 60000, number, high))
                return fail("bad delay: " + std::string(argv[i]));
            unit.setReplyDelayMs(static_cast<int>(number), static_cast<int>(high));
        } else if (arg == "--lose-replies" && hasValue) {
            if (!parseShare(argv[++i], number))
                return fail("bad share: " + std::string(argv[i]));
            unit.setLostReplies(static_cast<int>(number));
        } else if ((arg == "--garble-replies" || arg == "--bad-checksum-replies" || arg == "--mangle-replies") && hasValue) {
            if (!parseShare(argv[++i], number))
                return fail("bad share: " + std::string(argv[i]));
            // The three options differ only in the fault chosen, with the bad checksum as the
            // remaining case. An option added to the condition above needs its own test here, or
            // it would spoil checksums.
            unit.setRandomFault(arg == "--garble-replies"  ? unitemu::Fault::Garble
                                : arg == "--mangle-replies" ? unitemu::Fault::Mangle
                                                            : unitemu::Fault::BadChecksum,
                                static_cast<int>(number));
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], 0, 0xFFFFFFFFL, number))
                return fail("bad seed: " + std::string(argv[i]));
            unit.setSeed(static_cast<unsigned>(number));
        } else {
            return fail("unknown or incomplete option: " + arg);
        }
    }

    // The signals are taken by sigwait below; the serving thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A closed terminal ends it as cleanly: the link is removed.
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    // Has to come before start(): a thread inherits the mask of its creator, and a signal left
    // open in the serving thread would end the process by default action, without stop() removing
    // the link.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A write to a pipe whose reader has gone then fails with an error and does not kill the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    if (verbose) {
        const auto t0 = std::chrono::steady_clock::now();
        // Set before start() so that the first events are logged too. The start time is captured
        // by value, as the local variable is gone by the time the serving thread calls this. Lines
        // go to standard error to keep standard output to the path alone.
        unit.setLogger([t0](const std::string &line) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "%9.3f %s\n", s, line.c_str());
        });
    }
    // The program may run for a long time and does not read the log itself, so this keeps its
    // memory bounded.
    unit.setFrameLogLimit(1000);
    if (!unit.start(link)) {
        std::cerr << "voxdesk-unit: " << unit.lastError() << "\n";
        return 1;
    }
    // Printed only after a successful start, so the path can be opened as soon as it is read.
    // std::endl flushes it, since output to a pipe would otherwise sit in the buffer while the
    // loop below waits.
    std::cout << unit.slavePath() << std::endl;

    int received = 0;
    for (;;) {
        // Takes one blocked signal at a time; one that arrived during start() is still pending and
        // is returned here at once.
        sigwait(&signals, &received);
        // Zero more answers means silence from now on, and with no duration given only SIGUSR2
        // lifts it. The loop goes on, so the unit can be muted and released repeatedly; the other
        // three signals leave it.
        if (received == SIGUSR1)
            unit.setSilentAfter(0);
        else if (received == SIGUSR2)
            unit.setSilentAfter(-1);
        else
            break;
    }
    // Reached on each of the ending signals, so the link is removed before the process exits.
    unit.stop();
    return 0;
}
