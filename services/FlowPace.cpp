#include "FlowPace.h"

#include "WindowContext.h"
#include "delayMs.h"

#include <QWidget>

#include <algorithm>

FlowPace::FlowPace(double scale, QWidget *window) : QObject(window), m_scale(std::clamp(scale, 0.0, 1.0))
{
    WindowContext::of(window).standIn(this);
}

void FlowPace::Waits::pause(int ms) const
{
    delayMs(unsigned(std::max(0, int(ms * m_scale))));
}

void FlowPace::Waits::stepPause(int ms) const
{
    // Shortened pauses still leave the link time for the few exchanges a
    // step posts (each reply wait starts with a 40 ms lead-in), so the
    // queue never overflows.
    constexpr int ExchangeMs = 150;
    const int scaled = std::max(int(ms * m_scale), std::min(ms, ExchangeMs));
    delayMs(unsigned(scaled));
}

int FlowPace::Waits::look(int ms) const
{
    const int scaled = std::max(1, int(ms * m_scale));
    delayMs(unsigned(scaled));
    return scaled;
}
