#include "FlowPace.h"

#include "NearestOwned.h"
#include "delayMs.h"

#include <algorithm>

FlowPace::FlowPace(double scale, QObject *owner) : QObject(owner), m_scale(std::clamp(scale, 0.0, 1.0)) {}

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

FlowPace::Waits FlowPace::of(const QWidget *widget)
{
    const auto *own = nearestOwned<FlowPace>(widget);
    return Waits(own ? own->m_scale : 1.0);
}
