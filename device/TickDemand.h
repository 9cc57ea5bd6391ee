#pragma once

#include <atomic>

// Whether anything waits for the tick of one session, kept as a number that
// grows with every raise. What can give a listener work on the tick raises
// it: an edit or a refused send, a refresh, the line going on or off, a
// status byte, the user's input. A listener that has seen the number as it
// is has nothing waiting and is not called; one with work left after its
// tick raises again. Safe from any thread. The session's model owns it
// (IDEVICE::tickDemand()); the user's input is raised by the window layer's
// watch (TickInputWatch).
class TickDemand
{
public:
    TickDemand() = default;
    TickDemand(const TickDemand &) = delete;
    TickDemand &operator=(const TickDemand &) = delete;

    void raise() { m_serial.fetch_add(1, std::memory_order_relaxed); }
    unsigned serial() const { return m_serial.load(std::memory_order_relaxed); }

private:
    // Starts above the zero a new listener has seen, so that its first tick runs.
    std::atomic<unsigned> m_serial{1};
};
