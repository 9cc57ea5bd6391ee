// Cost of dragging a band marker of the response graph as a user does: the
// X server's pointer pressed on the marker and moved at a steady rate
// through the XTEST extension, on a display of the benchmark's own. The
// editor online against the emulated unit (bench-drag-editor) and the
// same-work anchor (bench-drag-anchor: the plot and the band's three boxes)
// are dragged the same way, each in a process of its own, alternately in
// every round; the editor's emulated unit runs apart from it, as a user
// starts it. Prints processor time (% of one core, all threads) of each
// run, the medians and their ratio, and how often each painted what.
//   bench-drag [seconds] [moves-per-second] [rounds]      (defaults 10, 64 and 5)
#include "BuildTree.h"
#include "FakePointer.h"
#include "Median.h"
#include "OwnDisplay.h"
#include "ProcessLoad.h"
#include "UnitProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int DefaultSeconds = 10;
constexpr int DefaultRate = 64;
constexpr int DefaultRounds = 5;
constexpr double Goal = 1.2;
constexpr double SweepSeconds = 2.0;
constexpr int ReadyMs = 60000;
constexpr int ReportMs = 10000;

struct Run {
    bool ok = false;
    double cpuPercent = 0.0;
    int moves = 0;
    int dragged = 0;
    int plotPaints = 0;
    int spinPaints = 0;
    int otherPaints = 0;
    QStringList mostPainted;
};

// The next line the target prints that starts with `word`, split at blanks; empty when none comes.
QStringList lineStarting(QProcess &target, const char *word, int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        while (target.canReadLine()) {
            const QStringList fields = QString::fromUtf8(target.readLine()).simplified().split(QLatin1Char(' '));
            if (fields.value(0) == QLatin1String(word))
                return fields;
        }
        if (target.state() == QProcess::NotRunning)
            break;
        target.waitForReadyRead(100);
    }
    return {};
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Presses on the marker, sweeps it right and left over a third of the plot
// and up and down, and releases it.
Run dragOnce(const char *program, FakePointer &pointer, int seconds, int rate, const QStringList &arguments = {})
{
    Run run;
    QProcess target;
    target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    target.start(inBuildTree(program), arguments);
    const QStringList ready = lineStarting(target, "ready", ReadyMs);
    if (ready.size() == 7) {
        const int px = ready[1].toInt(), py = ready[2].toInt();
        const int plotY = ready[4].toInt(), plotHeight = ready[6].toInt();
        pointer.moveTo(px, py);
        pause(100);
        pointer.press();
        pause(200);
        const pid_t pid = pid_t(target.processId());
        const LoadSample before = ProcessLoad::of(pid);
        const auto start = Clock::now();
        const auto period = std::chrono::nanoseconds(1000000000LL / rate);
        for (auto t = start; t < start + std::chrono::seconds(seconds); t += period) {
            std::this_thread::sleep_until(t);
            const double phase = 2.0 * M_PI * std::chrono::duration<double>(t - start).count() / SweepSeconds;
            pointer.moveTo(px + int(150.0 * std::sin(phase)), plotY + plotHeight / 2 + int(60.0 * std::sin(2.0 * phase)));
            ++run.moves;
        }
        run.cpuPercent = ProcessLoad::between(before, ProcessLoad::of(pid)).cpuPercent;
        pointer.release();
        pause(100);
        target.write("stop\n");
        const QStringList result = lineStarting(target, "result", ReportMs);
        if (result.size() == 5) {
            run.ok = true;
            run.plotPaints = result[1].toInt();
            run.spinPaints = result[2].toInt();
            run.otherPaints = result[3].toInt();
            run.dragged = result[4].toInt();
            while (target.canReadLine() || target.waitForReadyRead(ReportMs)) {
                const QString row = QString::fromUtf8(target.readLine()).trimmed();
                if (row == QLatin1String("end"))
                    break;
                run.mostPainted.append(row);
            }
        }
    }
    if (!target.waitForFinished(ReportMs))
        target.kill();
    target.waitForFinished();
    if (!run.ok)
        std::fprintf(stderr, "bench-drag: %s gave no report\n", program);
    else if (run.dragged == 0)
        std::fprintf(stderr, "bench-drag: the press did not take the marker in %s\n", program);
    return run;
}

double medianOf(const std::vector<Run> &runs, double Run::*field)
{
    std::vector<double> v;
    for (const Run &r : runs)
        v.push_back(r.*field);
    return median(v);
}

int medianOf(const std::vector<Run> &runs, int Run::*field)
{
    std::vector<double> v;
    for (const Run &r : runs)
        v.push_back(r.*field);
    return int(median(v));
}

void printPaints(const char *name, const std::vector<Run> &runs)
{
    std::printf("%-12s %8d %8d %12d %12d %12d\n", name, medianOf(runs, &Run::moves), medianOf(runs, &Run::dragged),
                medianOf(runs, &Run::plotPaints), medianOf(runs, &Run::spinPaints), medianOf(runs, &Run::otherPaints));
}
} // namespace

int main(int argc, char *argv[])
{
    runOnOwnDisplay(argv);
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;
    const int rate = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRate;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : DefaultRounds;
    FakePointer pointer;
    if (!pointer.error().empty()) {
        std::fprintf(stderr, "bench-drag: %s\n", pointer.error().c_str());
        return 1;
    }

    std::printf("dragging band 4 of the microphone with the X pointer for %d s at %d moves/s, %d rounds\n", seconds,
                rate, rounds);
    std::printf("%-8s %16s %16s\n", "round", "voxdesk CPU %", "anchor CPU %");
    std::vector<Run> editor, anchor;
    for (int round = 1; round <= rounds; ++round) {
        UnitProcess unit;
        if (const QString error = unit.start(); !error.isEmpty()) {
            std::fprintf(stderr, "bench-drag: %s\n", qPrintable(error));
            return 1;
        }
        editor.push_back(dragOnce(DRAG_EDITOR_PATH, pointer, seconds, rate, {QStringLiteral("--unit"), unit.link()}));
        anchor.push_back(dragOnce(DRAG_ANCHOR_PATH, pointer, seconds, rate));
        if (!editor.back().ok || !anchor.back().ok)
            return 1;
        std::printf("%-8d %16.1f %16.1f\n", round, editor.back().cpuPercent, anchor.back().cpuPercent);
        std::fflush(stdout);
    }
    const double e = medianOf(editor, &Run::cpuPercent);
    const double a = medianOf(anchor, &Run::cpuPercent);
    const double ratio = a > 0.0 ? e / a : 0.0;
    std::printf("%-8s %16.1f %16.1f\n", "median", e, a);
    std::printf("voxdesk / anchor: %.2f (goal at most %.1f): %s\n", ratio, Goal, ratio <= Goal ? "met" : "NOT met");
    std::printf("per run (medians)  moves  dragged  plot paints  spin paints other paints\n");
    printPaints("voxdesk", editor);
    printPaints("anchor", anchor);
    for (const auto &[name, runs] : {std::pair{"voxdesk", &editor}, std::pair{"anchor", &anchor}}) {
        std::printf("most painted in %s besides the plot (last round):\n", name);
        for (const QString &row : runs->back().mostPainted)
            std::printf("%s\n", qPrintable(row));
    }
    return 0;
}
