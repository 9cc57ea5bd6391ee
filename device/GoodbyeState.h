#pragma once

#include <atomic>

// Whether one session's goodbye (SessionGoodbye::say) is under way: an edit
// that waits for its turn of a slower cadence goes out on the next tick
// instead. The session's model owns it (IDEVICE::goodbyeState()).
class GoodbyeState
{
public:
    // Held while the goodbye sends what is due, drains the queue and says
    // goodbye, until the unit is offline.
    class UnderWay
    {
    public:
        explicit UnderWay(GoodbyeState &state) : m_state(state) { ++m_state.m_underWay; }
        ~UnderWay() { --m_state.m_underWay; }
        UnderWay(const UnderWay &) = delete;
        UnderWay &operator=(const UnderWay &) = delete;

    private:
        GoodbyeState &m_state;
    };

    GoodbyeState() = default;
    GoodbyeState(const GoodbyeState &) = delete;
    GoodbyeState &operator=(const GoodbyeState &) = delete;

    bool isUnderWay() const { return m_underWay.load() > 0; }

private:
    // A count: the events a goodbye processes while it waits may end the
    // session again and start a second one inside it.
    std::atomic<int> m_underWay{0};
};
