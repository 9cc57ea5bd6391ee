#pragma once

#include <cstdint>
#include <mutex>

// Tells a lost reply from a unit that stopped answering. One exchange that
// hears nothing proves little on a noisy line: the line counts as lost only
// once nothing at all has been heard for LostAfterMs, over several
// exchanges with a probe among them. Meanwhile every silent exchange asks
// for a probe unless one is on its way, so a line the flows leave idle is
// still found out. Replies are judged on the protocol thread while a
// session's end resets it on the GUI thread; the time comes from the caller.
class LineSilence
{
public:
    enum class Verdict { Wait, Probe, Lost };

    static constexpr std::int64_t LostAfterMs = 2000;
    static constexpr int SilentExchanges = 3;
    // A probe not heard back from in this long was dropped with its queue.
    static constexpr std::int64_t ProbeForgottenMs = 2 * LostAfterMs;

    // Something was heard: any whole frame.
    void heard(bool wasProbe);
    // An exchange that expected a reply heard nothing.
    Verdict silent(std::int64_t nowMs, bool wasProbe);
    // The probe asked for could not be posted.
    void probeRefused();
    // A new session starts from nothing heard amiss.
    void reset();

private:
    std::mutex m_mutex;           // guards every field below
    int m_silent = 0;             // exchanges since something was heard
    std::int64_t m_since = 0;     // when the first of them ended
    bool m_probed = false;        // a probe was among them
    bool m_probeOut = false;      // a probe is on its way
    std::int64_t m_probeAt = 0;
};
