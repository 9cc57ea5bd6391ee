#include "ProcessLoad.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {
double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// voluntary_ctxt_switches + nonvoluntary_ctxt_switches of one status file.
long long switchesIn(const QString &statusPath)
{
    QFile file(statusPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    long long sum = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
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
    LoadSample s;
    const QString base = QStringLiteral("/proc/%1").arg(pid);
    QFile stat(base + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return s;
    // The command name may hold spaces; the fields after it are plain.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    if (fields.size() < 13)
        return s;
    const double tick = double(sysconf(_SC_CLK_TCK));
    s.cpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / tick;
    const QStringList tasks = QDir(base + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks)
        s.switches += switchesIn(base + QStringLiteral("/task/") + task + QStringLiteral("/status"));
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
    l.cpuPercent = 100.0 * (after.cpuSeconds - before.cpuSeconds) / wall;
    l.wakeupsPerSecond = double(after.switches - before.switches) / wall;
    return l;
}

}
