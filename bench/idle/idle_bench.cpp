// Idle cost: the editor with all its pages, online against the emulated
// unit, left alone; beside it, in the same run and for the same time, the
// minimal Qt window. Prints processor time (% of one core) and wake-ups per
// second (context switches of all threads).
//   bench-idle [seconds]        (default 30)
#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "IDEVICE.h"
#include "EditorSession.h"
#include "ProcessLoad.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace {
constexpr int DefaultSeconds = 30;
constexpr int SettleMs = 3000;
constexpr double TargetCpuPercent = 0.2;
constexpr double TargetWakeups = 25.0;

// Every page of the editor shown once, ending on the first.
void visitEveryPage(EditorSession &session)
{
    for (const char *name : {"btnmike", "btnmusic", "btnsub", "btncenter", "btnsurround", "btnmain"})
        session.clickChannel(name);
    for (const char *name : {"btnFile", "btnDevice", "btnsystemsetup"}) {
        session.clickTool(name);
        session.clickTool(name);
    }
    session.clickChannel("btnmike");
}

double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Processor time of one idle tick on the GUI thread: what every listener's
// tick handler costs with nothing to do.
double tickCostUs()
{
    constexpr int Ticks = 100;
    const double start = threadCpuUs();
    for (int i = 0; i < Ticks; ++i)
        appObject->device->broadcastTimeOut();
    return (threadCpuUs() - start) / Ticks;
}

void printRow(const char *name, const Load &l)
{
    std::printf("%-30s %14.3f %14.1f\n", name, l.cpuPercent, l.wakeupsPerSecond);
}
}

int main(int argc, char *argv[])
{
    const QString platform = choosePlatform();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;

    EditorSession session;
    const QString error = session.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench-idle: %s\n", qPrintable(error));
        return 1;
    }
    visitEveryPage(session);

    QProcess minimal;
    minimal.setProcessChannelMode(QProcess::ForwardedChannels);
    minimal.start(QStringLiteral(MINIMAL_WINDOW_PATH), {});
    if (!minimal.waitForStarted()) {
        std::fprintf(stderr, "bench-idle: %s did not start\n", MINIMAL_WINDOW_PATH);
        return 1;
    }
    runEventLoopFor(SettleMs);

    const LoadSample editorBefore = ProcessLoad::self();
    const LoadSample minimalBefore = ProcessLoad::of(pid_t(minimal.processId()));
    runEventLoopFor(seconds * 1000);
    const LoadSample editorAfter = ProcessLoad::self();
    const LoadSample minimalAfter = ProcessLoad::of(pid_t(minimal.processId()));
    minimal.terminate();
    minimal.waitForFinished(2000);

    const Load editor = ProcessLoad::between(editorBefore, editorAfter);
    std::printf("idle for %d s, platform %s\n", seconds, qPrintable(platform));
    std::printf("%-30s %14s %14s\n", "program", "CPU % of core", "wake-ups/s");
    printRow("minimal Qt window", ProcessLoad::between(minimalBefore, minimalAfter));
    printRow("voxdesk (online, all pages)", editor);
    const double tick = tickCostUs();
    std::printf("one idle tick: %.1f us on the GUI thread, %.3f %% of a core at one tick per %d ms\n", tick,
                100.0 * tick / (1000.0 * CMainWindow::TickMs), CMainWindow::TickMs);
    std::printf("target for voxdesk: <= %.1f %% and <= %.0f wake-ups/s: %s\n", TargetCpuPercent, TargetWakeups,
                editor.cpuPercent <= TargetCpuPercent && editor.wakeupsPerSecond <= TargetWakeups ? "met"
                                                                                                  : "NOT met");
    return 0;
}
