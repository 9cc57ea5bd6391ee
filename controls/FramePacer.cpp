/*
 * Spaces repaints by timing from the last one: request() flushes at once when a frame has passed,
 * otherwise it starts a single-shot timer, and later requests return while that runs.
 */
#include "FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double FallbackHz = 60.0;
}

FramePacer::FramePacer(QWidget *target, std::function<void()> repaint)
    : QObject(target)
    , m_target(target)
    , m_repaint(std::move(repaint))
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

int FramePacer::msToNextFrame() const
{
    if (!m_sinceLast.isValid())
        return 0;
    return int(std::max<qint64>(0, frameMs() - m_sinceLast.elapsed()));
}

void FramePacer::request()
{
    if (m_timer.isActive())
        return;
    const int wait = msToNextFrame();
    if (wait == 0)
        flush();
    else
        m_timer.start(wait);
}

void FramePacer::flush()
{
    // Restarted before repainting, so painting time counts towards the frame and a request made
    // from inside the repaint measures from this one.
    m_sinceLast.start();
    if (m_repaint)
        m_repaint();
    else
        m_target->update();
}
