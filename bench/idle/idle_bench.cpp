// Idle cost: the editor with all its pages, online against the emulated
// unit and left alone (bench-idle-editor), against the floor of a program
// that must wake as often: a minimal Qt window with an empty timer at the
// editor's tick. Both run side by side on a display of the benchmark's own,
// each a process of its own, as is the unit, started here as a user starts
// it apart from the editor. They are measured in rounds, each alone: while
// one is measured the other is stopped (SIGSTOP), so that neither wakes
// with the other's timer nor pays for it. Prints processor time (% of one
// core, all threads, from /proc to the nanosecond) and wake-ups per second
// (context switches) of each, their medians, the ratio of the medians, and
// what one of the editor's ticks costs where it runs.
//   bench-idle [seconds] [rounds]        (defaults 10 and 7)
#include "BuildTree.h"
#include "Median.h"
#include "OwnDisplay.h"
#include "ProcessLoad.h"
#include "UnitProcess.h"

#include <QCoreApplication>
#include <QProcess>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
constexpr int DefaultSeconds = 10;
constexpr int DefaultRounds = 7;
constexpr int ReadyMs = 60000;
constexpr int FloorSettleMs = 1000;
// A process let go again first fires the ticks it missed.
constexpr int ResumeSettleMs = 500;
constexpr double Goal = 1.2;

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The load of pid over the next `seconds`, `other` stopped meanwhile.
Load aloneOver(pid_t pid, pid_t other, int seconds)
{
    ::kill(other, SIGSTOP);
    sleepMs(ResumeSettleMs);
    const LoadSample before = ProcessLoad::of(pid);
    sleepMs(seconds * 1000);
    const Load load = ProcessLoad::between(before, ProcessLoad::of(pid));
    ::kill(other, SIGCONT);
    return load;
}

// The next line the process prints, empty after msecs without one.
QByteArray lineFrom(QProcess &process, int msecs)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(msecs))
            return {};
    }
    return process.readLine().trimmed();
}

void stop(QProcess &process)
{
    ::kill(pid_t(process.processId()), SIGCONT);
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
}

double ratioOf(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}
} // namespace

int main(int argc, char *argv[])
{
    runOnOwnDisplay(argv);
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRounds;

    UnitProcess unit;
    if (const QString error = unit.start(); !error.isEmpty()) {
        std::fprintf(stderr, "bench-idle: %s\n", qPrintable(error));
        return 1;
    }
    // The tick is timed first, apart from the rounds: the meter's own clock
    // reads cost the editor's figure nothing there.
    QProcess editor;
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(inBuildTree(IDLE_EDITOR_PATH), {QStringLiteral("--unit"), unit.link(),
                                                    QStringLiteral("--time-ticks"), QString::number(seconds)});
    const QList<QByteArray> tick = lineFrom(editor, seconds * 1000 + ReadyMs).split(' ');
    const QList<QByteArray> ready = lineFrom(editor, ReadyMs).split(' ');
    const int tickMs = ready.size() == 2 && ready[0] == "ready" ? ready[1].toInt() : 0;
    if (tickMs <= 0 || tick.size() != 3 || tick[0] != "tick") {
        std::fprintf(stderr, "bench-idle: %s did not get ready\n", IDLE_EDITOR_PATH);
        stop(editor);
        return 1;
    }
    QProcess floor;
    floor.setProcessChannelMode(QProcess::ForwardedChannels);
    floor.start(inBuildTree(MINIMAL_WINDOW_PATH), {QStringLiteral("--tick"), QString::number(tickMs)});
    if (!floor.waitForStarted()) {
        std::fprintf(stderr, "bench-idle: %s did not start\n", MINIMAL_WINDOW_PATH);
        stop(editor);
        return 1;
    }
    sleepMs(FloorSettleMs);
    const pid_t editorPid = pid_t(editor.processId());
    const pid_t floorPid = pid_t(floor.processId());

    std::printf("idle, %d rounds of %d s each, voxdesk (online, all pages visited) then the floor, each alone\n",
                rounds, seconds);
    std::printf("%-8s %16s %12s %16s %12s\n", "round", "voxdesk CPU %", "wake-ups/s", "floor CPU %", "wake-ups/s");
    std::vector<double> editorCpu, editorWakeups, floorCpu, floorWakeups;
    for (int round = 1; round <= rounds; ++round) {
        const Load e = aloneOver(editorPid, floorPid, seconds);
        const Load f = aloneOver(floorPid, editorPid, seconds);
        editorCpu.push_back(e.cpuPercent);
        editorWakeups.push_back(e.wakeupsPerSecond);
        floorCpu.push_back(f.cpuPercent);
        floorWakeups.push_back(f.wakeupsPerSecond);
        std::printf("%-8d %16.3f %12.1f %16.3f %12.1f\n", round, e.cpuPercent, e.wakeupsPerSecond, f.cpuPercent,
                    f.wakeupsPerSecond);
        std::fflush(stdout);
    }
    const double e = median(editorCpu);
    const double f = median(floorCpu);
    std::printf("%-8s %16.3f %12.1f %16.3f %12.1f\n", "median", e, median(editorWakeups), f, median(floorWakeups));
    std::printf("(floor: bench-minimal-window --tick %d)\n", tickMs);
    const double us = tick[1].toDouble();
    std::printf("one tick where it runs (%d timed): %.1f us of the GUI thread, %.3f %% of a core at one tick per %d ms\n",
                tick[2].toInt(), us, 100.0 * us / (1000.0 * tickMs), tickMs);
    stop(floor);
    stop(editor);

    const double ratio = ratioOf(e, f);
    std::printf("voxdesk / floor: %.2f (goal at most %.1f): %s\n", ratio, Goal, ratio <= Goal ? "met" : "NOT met");
    return 0;
}
