// Idle cost: the editor with all its pages, online against the emulated
// unit and left alone, against the floor of a program that must wake as
// often: a minimal Qt window with an empty timer at the editor's tick. On a
// display of the benchmark's own, in rounds: the editor is measured, then
// the floor (started afresh, the editor idling meanwhile). Prints processor
// time (% of one core, all threads) and wake-ups per second (context
// switches) of each, their medians, the ratio of the medians, and what one
// of the editor's ticks costs where it runs.
//   bench-idle [seconds] [rounds]        (defaults 10 and 7)
#include "CMainWindow.h"
#include "EditorSession.h"
#include "Median.h"
#include "OwnDisplay.h"
#include "ProcessLoad.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <time.h>
#include <vector>

namespace {
constexpr int DefaultSeconds = 10;
constexpr int DefaultRounds = 7;
constexpr int SettleMs = 3000;
constexpr int FloorSettleMs = 1000;
constexpr double Goal = 1.2;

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

// Times the main window's timer events where they are delivered, in the
// idle loop (caches as cold as the user's): it takes each one and hands it
// on itself.
class TickMeter : public QObject
{
public:
    explicit TickMeter(QObject *window) : m_window(window) { window->installEventFilter(this); }
    ~TickMeter() override { m_window->removeEventFilter(this); }
    void reset() { m_us = 0.0, m_ticks = 0; }
    double usPerTick() const { return m_ticks ? m_us / m_ticks : 0.0; }
    int ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Timer)
            return false;
        const double start = threadCpuUs();
        m_window->event(event);
        m_us += threadCpuUs() - start;
        ++m_ticks;
        return true;
    }

private:
    QObject *m_window;
    double m_us = 0.0;
    int m_ticks = 0;
};

// The load over the next `seconds`, this process's event loop running: of
// this process (threads that end meanwhile included), or of another one.
Load loadOver(pid_t pid, int seconds)
{
    const auto sample = [pid] { return pid ? ProcessLoad::of(pid) : ProcessLoad::self(); };
    const LoadSample before = sample();
    runEventLoopFor(seconds * 1000);
    return ProcessLoad::between(before, sample());
}

double ratioOf(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}
} // namespace

int main(int argc, char *argv[])
{
    runOnOwnDisplay(argv);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRounds;

    EditorSession session;
    const QString error = session.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench-idle: %s\n", qPrintable(error));
        return 1;
    }
    visitEveryPage(session);
    runEventLoopFor(SettleMs);

    std::printf("idle, %d rounds of %d s each, voxdesk (online, all pages visited) then the floor\n", rounds, seconds);
    std::printf("%-8s %16s %12s %16s %12s\n", "round", "voxdesk CPU %", "wake-ups/s", "floor CPU %", "wake-ups/s");
    std::vector<double> editorCpu, editorWakeups, floorCpu, floorWakeups;
    for (int round = 1; round <= rounds; ++round) {
        const Load editor = loadOver(0, seconds);
        QProcess floor;
        floor.setProcessChannelMode(QProcess::ForwardedChannels);
        floor.start(QStringLiteral(MINIMAL_WINDOW_PATH), {QStringLiteral("--tick"), QString::number(CMainWindow::TickMs)});
        if (!floor.waitForStarted()) {
            std::fprintf(stderr, "bench-idle: %s did not start\n", MINIMAL_WINDOW_PATH);
            return 1;
        }
        runEventLoopFor(FloorSettleMs);
        const Load floorLoad = loadOver(pid_t(floor.processId()), seconds);
        floor.terminate();
        floor.waitForFinished(2000);
        editorCpu.push_back(editor.cpuPercent);
        editorWakeups.push_back(editor.wakeupsPerSecond);
        floorCpu.push_back(floorLoad.cpuPercent);
        floorWakeups.push_back(floorLoad.wakeupsPerSecond);
        std::printf("%-8d %16.3f %12.1f %16.3f %12.1f\n", round, editor.cpuPercent, editor.wakeupsPerSecond,
                    floorLoad.cpuPercent, floorLoad.wakeupsPerSecond);
        std::fflush(stdout);
    }
    const double e = median(editorCpu);
    const double f = median(floorCpu);
    std::printf("%-8s %16.3f %12.1f %16.3f %12.1f\n", "median", e, median(editorWakeups), f, median(floorWakeups));
    std::printf("(floor: bench-minimal-window --tick %d)\n", CMainWindow::TickMs);
    // Timed apart from the rounds: the meter's own clock reads cost the
    // editor's figure nothing there.
    TickMeter meter(session.window());
    runEventLoopFor(seconds * 1000);
    const double tick = meter.usPerTick();
    std::printf("one tick where it runs (%d timed): %.1f us of the GUI thread, %.3f %% of a core at one tick per %d ms\n",
                meter.ticks(), tick, 100.0 * tick / (1000.0 * CMainWindow::TickMs), CMainWindow::TickMs);
    const double ratio = ratioOf(e, f);
    std::printf("voxdesk / floor: %.2f (goal at most %.1f): %s\n", ratio, Goal, ratio <= Goal ? "met" : "NOT met");
    return 0;
}
