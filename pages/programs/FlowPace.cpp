#include "FlowPace.h"

#include "NearestOwned.h"
#include "delayMs.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

FlowPace::FlowPace(double scale, QObject *parent) : QObject(parent), m_scale(std::clamp(scale, 0.0, 1.0)) {}

void FlowPace::pause(int ms) const
{
    // Shortened pauses still leave the link time for the few exchanges a
    // step posts (each reply wait starts with a 40 ms lead-in), so the
    // queue never overflows.
    constexpr int ExchangeMs = 150;
    const int scaled = std::max(int(ms * m_scale), std::min(ms, ExchangeMs));
    delayMs(unsigned(scaled));
}

int FlowPace::look(int ms) const
{
    const int scaled = std::max(1, int(ms * m_scale));
    delayMs(unsigned(scaled));
    return scaled;
}

const FlowPace &FlowPace::of(const QWidget *widget)
{
    if (const auto *own = nearestOwned<FlowPace>(widget))
        return *own;
    static QPointer<FlowPace> program;
    if (!program)
        program = new FlowPace(1.0, qApp);
    return *program;
}
