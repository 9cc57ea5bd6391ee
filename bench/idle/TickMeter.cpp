/*
 * Sums thread CPU time, in microseconds, across timer events that its filter intercepts and
 * delivers itself.
 */
#include "TickMeter.h"

#include <QEvent>

#include <time.h>

namespace {
double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}
}

TickMeter::TickMeter(QObject *window) : m_window(window)
{
    window->installEventFilter(this);
}

TickMeter::~TickMeter()
{
    m_window->removeEventFilter(this);
}

bool TickMeter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Timer)
        return false;
    const double start = threadCpuUs();
    // A direct event() call skips the event filters, so this one is not re-entered.
    m_window->event(event);
    m_us += threadCpuUs() - start;
    ++m_ticks;
    // The window has already handled the event; returning false would run the tick twice.
    return true;
}
