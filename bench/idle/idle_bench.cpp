// Idle cost: the editor with all its pages, online against the emulated
// unit, left alone; beside it, in the same run and for the same time, the
// minimal Qt window, bare and with an empty timer at the editor's tick.
// Prints processor time (% of one core) and wake-ups per second (context
// switches of all threads), and what the editor's ticks cost where they run.
//   bench-idle [seconds]        (default 30)
#include "CMainWindow.h"
#include "EditorSession.h"
#include "ProcessLoad.h"

#include <QApplication>
#include <QEvent>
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

bool startMinimal(QProcess &process, const QStringList &arguments)
{
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(MINIMAL_WINDOW_PATH), arguments);
    if (process.waitForStarted())
        return true;
    std::fprintf(stderr, "bench-idle: %s did not start\n", MINIMAL_WINDOW_PATH);
    return false;
}

void printRow(const char *name, const Load &l)
{
    const double perWake = l.wakeupsPerSecond > 0 ? 1e4 * l.cpuPercent / l.wakeupsPerSecond : 0.0;
    std::printf("%-36s %14.3f %14.1f %14.1f\n", name, l.cpuPercent, l.wakeupsPerSecond, perWake);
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
    QProcess ticking;
    if (!startMinimal(minimal, {}) || !startMinimal(ticking, {QStringLiteral("--tick"), QString::number(CMainWindow::TickMs)}))
        return 1;
    TickMeter meter(session.window());
    runEventLoopFor(SettleMs);

    meter.reset();
    const LoadSample editorBefore = ProcessLoad::self();
    const LoadSample minimalBefore = ProcessLoad::of(pid_t(minimal.processId()));
    const LoadSample tickingBefore = ProcessLoad::of(pid_t(ticking.processId()));
    runEventLoopFor(seconds * 1000);
    const LoadSample editorAfter = ProcessLoad::self();
    const LoadSample minimalAfter = ProcessLoad::of(pid_t(minimal.processId()));
    const LoadSample tickingAfter = ProcessLoad::of(pid_t(ticking.processId()));
    for (QProcess *p : {&minimal, &ticking}) {
        p->terminate();
        p->waitForFinished(2000);
    }

    const Load editor = ProcessLoad::between(editorBefore, editorAfter);
    const Load floor = ProcessLoad::between(tickingBefore, tickingAfter);
    std::printf("idle for %d s, platform %s\n", seconds, qPrintable(platform));
    std::printf("%-36s %14s %14s %14s\n", "program", "CPU % of core", "wake-ups/s", "us/wake-up");
    printRow("minimal Qt window", ProcessLoad::between(minimalBefore, minimalAfter));
    printRow(qPrintable(QStringLiteral("minimal Qt window, empty %1 ms timer").arg(CMainWindow::TickMs)), floor);
    printRow("voxdesk (online, all pages)", editor);
    const double tick = meter.usPerTick();
    std::printf("one tick where it runs (%d timed): %.1f us of the GUI thread, %.3f %% of a core at one tick per %d ms\n",
                meter.ticks(), tick, 100.0 * tick / (1000.0 * CMainWindow::TickMs), CMainWindow::TickMs);
    const double tickUsPerSecond = tick * meter.ticks() / seconds;
    if (editor.wakeupsPerSecond > 0)
        std::printf("the rest of a wake-up (event loop, kernel, other threads): %.1f us\n",
                    (1e4 * editor.cpuPercent - tickUsPerSecond) / editor.wakeupsPerSecond);
    std::printf("target for voxdesk: <= %.1f %% and <= %.0f wake-ups/s: %s\n", TargetCpuPercent, TargetWakeups,
                editor.cpuPercent <= TargetCpuPercent && editor.wakeupsPerSecond <= TargetWakeups ? "met"
                                                                                                  : "NOT met");
    return 0;
}
