/*
 * Snapshots the processor time and context switches a process has accumulated, and turns two
 * snapshots into rates over the wall time between them. This process is read as one total, another
 * one thread by thread, and whether the earlier sample holds threads decides how the difference is
 * formed. Both samples must therefore come from the same function and the same process, the
 * earlier one first.
 */
#include "ProcessLoad.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/resource.h>
#include <time.h>

namespace {
double now()
{
    // The monotonic clock keeps a change of the system time from distorting the interval.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// The first field of a task's schedstat: nanoseconds it has run.
double runSecondsIn(const QString &schedstatPath)
{
    QFile file(schedstatPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    return file.readAll().split(' ').value(0).toDouble() / 1e9;
}

// voluntary_ctxt_switches + nonvoluntary_ctxt_switches of one status file.
long long switchesIn(const QString &statusPath)
{
    QFile file(statusPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    long long sum = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Matches the voluntary and the nonvoluntary line alike, since both names end in this
        // text.
        if (line.contains("ctxt_switches:"))
            sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return sum;
}
}

namespace ProcessLoad {

LoadSample self()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    LoadSample s;
    s.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    s.switches = usage.ru_nvcsw + usage.ru_nivcsw;
    s.wallSeconds = now();
    s.valid = true;
    return s;
}

LoadSample of(pid_t pid)
{
    // Per thread from schedstat, to the nanosecond: the clock-tick fields
    // of stat are too coarse for a process that is nearly idle.
    LoadSample s;
    const QString base = QStringLiteral("/proc/%1/task/").arg(pid);
    const QStringList tasks = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without a task folder the sample stays invalid, which makes between report zero load.
    if (tasks.isEmpty())
        return s;
    for (const QString &task : tasks) {
        LoadSample::Task t;
        t.cpuSeconds = runSecondsIn(base + task + QStringLiteral("/schedstat"));
        t.switches = switchesIn(base + task + QStringLiteral("/status"));
        s.cpuSeconds += t.cpuSeconds;
        s.switches += t.switches;
        s.tasks.insert(task.toInt(), t);
    }
    s.wallSeconds = now();
    s.valid = true;
    return s;
}

Load between(const LoadSample &before, const LoadSample &after)
{
    Load l;
    const double wall = after.wallSeconds - before.wallSeconds;
    if (!before.valid || !after.valid || wall <= 0.0)
        return l;
    double cpu = after.cpuSeconds - before.cpuSeconds;
    long long switches = after.switches - before.switches;
    // Totals would go wrong when threads come or go. If thread 7 moves from 1.0 to 1.5 s while
    // thread 8 ends at 3.0 s, they give 1.5 - 4.0 = -2.5 s; matching by id gives 0.5 s, or 25
    // percent over 2 s of wall time. A thread found only in the later sample is left out too.
    if (!before.tasks.isEmpty()) {
        cpu = 0.0;
        switches = 0;
        for (auto t = after.tasks.cbegin(); t != after.tasks.cend(); ++t) {
            const auto was = before.tasks.constFind(t.key());
            if (was != before.tasks.cend()) {
                cpu += t->cpuSeconds - was->cpuSeconds;
                switches += t->switches - was->switches;
            }
        }
    }
    l.cpuPercent = 100.0 * cpu / wall;
    l.wakeupsPerSecond = double(switches) / wall;
    return l;
}

}
