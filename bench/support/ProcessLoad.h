#pragma once

#include <QHash>

#include <sys/types.h>

// What a process has cost so far: processor time of all its threads and
// the times its threads gave up or lost the processor (each one a wake-up
// when the process is otherwise idle).
struct LoadSample
{
    struct Task
    {
        double cpuSeconds = 0.0;
        long long switches = 0;
    };
    double cpuSeconds = 0.0;
    long long switches = 0;
    double wallSeconds = 0.0;
    bool valid = false;
    // Of another process, its threads by id: a thread that ends between two
    // samples takes its time with it, so only the threads in both count.
    QHash<int, Task> tasks;
};

// The figures between two samples.
struct Load
{
    double cpuPercent = 0.0; // of one core
    double wakeupsPerSecond = 0.0;
};

namespace ProcessLoad {
// This process, threads that have ended included (getrusage).
LoadSample self();
// Another process, from /proc: the processor time and the switches of the
// threads it has at the time of the sample.
LoadSample of(pid_t pid);
Load between(const LoadSample &before, const LoadSample &after);
}
