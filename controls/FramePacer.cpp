#include "FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {
constexpr double FallbackHz = 60.0;
}

FramePacer::FramePacer(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::flush);
}

int FramePacer::frameMs() const
{
    const QScreen *screen = m_target->screen();
    const double hz = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : FallbackHz;
    return int(std::floor(1000.0 / hz));
}

void FramePacer::request()
{
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceLast.isValid() ? m_sinceLast.elapsed() : frameMs();
    if (since >= frameMs())
        flush();
    else
        m_timer.start(int(frameMs() - since));
}

void FramePacer::flush()
{
    m_sinceLast.start();
    m_target->update();
}
