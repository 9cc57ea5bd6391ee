#pragma once

#include <cstdint>
#include <mutex>

// Tells a lost reply from a unit that stopped answering, in every state of
// the session. One exchange that hears nothing proves little on a noisy
// line: the line counts as lost only once nothing at all has been heard for
// LostAfterMs, over several exchanges that expected a reply, a probe among
// them. When nothing has been heard for ProbeAfterMs a probe is due,
// whatever the flows do, so an idle line or one that carries only writes is
// still asked. A probe is due by the time alone, never because the last one
// went unanswered, and only one is out at a time.
//
// A unit may ignore the probe and answer everything else. So a probe's
// silence counts among the exchanges only for a unit that has answered a
// probe in this session (the tick asks the session's first at once, to
// learn it); any other gets one probe a silence, and only its other
// requests can show it gone. Replies are judged on the protocol thread, the
// tick asks on the GUI thread and a session's end resets it on either; the
// time comes from the caller.
class LineSilence
{
public:
    enum class Verdict { Wait, Lost };

    static constexpr std::int64_t ProbeAfterMs = 2000;
    static constexpr std::int64_t LostAfterMs = 2000;
    static constexpr int SilentExchanges = 3;
    // A probe not heard back from in this long was dropped with its queue.
    static constexpr std::int64_t ProbeForgottenMs = 2 * LostAfterMs;

    // Something was heard: any whole frame. `probe` when it ended the
    // probe's exchange, `answered` when the probe got its own reply.
    void heard(std::int64_t nowMs, bool probe = false, bool answered = false);
    // An exchange that expected a reply heard nothing.
    Verdict silent(std::int64_t nowMs, bool wasProbe);
    // True when a probe should go out now; it then counts as on its way.
    // With firstAtOnce the session's first is due without waiting.
    bool probeDue(std::int64_t nowMs, bool firstAtOnce = false);
    // The probe probeDue asked for could not be posted.
    void probeRefused();
    // A new session starts from nothing heard amiss, as if just heard.
    void reset(std::int64_t nowMs);

private:
    std::mutex m_mutex;            // guards every field below
    std::int64_t m_heardAt = 0;    // when something was last heard
    std::uint32_t m_quiet = 0;     // which silence: one more at every hearing
    int m_silent = 0;              // exchanges of this silence that heard nothing
    bool m_probeSilent = false;    // a probe asked in it went unanswered
    bool m_answersProbes = false;  // the unit answered a probe this session
    bool m_asked = false;          // a probe went out this session
    bool m_firstOut = false;       // the one on its way is the session's first
    bool m_probeOut = false;       // a probe is on its way
    std::int64_t m_probeAt = 0;
    bool m_probedQuiet = false;    // a probe was asked for in this silence
    std::uint32_t m_probeQuiet = 0; // the silence the last probe was asked in
};
