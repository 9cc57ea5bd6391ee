#include "delayMs.h"

#include <QEventLoop>
#include <QTimer>

void delayMs(unsigned int ms)
{
    if (ms == 0)
        return;
    // A local loop sleeps until the next event or the deadline instead of
    // polling, and still delivers queued refreshes while it waits.
    QEventLoop loop;
    QTimer::singleShot(int(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}
