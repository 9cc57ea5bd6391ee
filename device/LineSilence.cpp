/*
 * Each hearing starts a new numbered silence, and a probe remembers the number it was asked in.
 * Unanswered exchanges add up within a silence until their count, the elapsed time and a silent
 * probe together give Lost. probeDue books a probe as out before the caller posts it, so a failed
 * post has to come back through probeRefused.
 */
#include "LineSilence.h"

void LineSilence::heard(std::int64_t nowMs, bool probe, bool answered)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heardAt = nowMs;
    ++m_quiet;
    m_silent = 0;
    m_probeSilent = false;
    m_probedQuiet = false;
    if (probe)
        m_probeOut = false;
    if (answered)
        m_answersProbes = true;
}

LineSilence::Verdict LineSilence::silent(std::int64_t nowMs, bool wasProbe)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (wasProbe) {
        m_probeOut = false;
        // A probe asked before the last hearing says nothing of this silence.
        if (m_probeQuiet != m_quiet)
            return Verdict::Wait;
        m_probeSilent = true;
    }
    // Nor is the silence of a probe the unit may simply ignore its own.
    if (!wasProbe || m_answersProbes)
        ++m_silent;
    // With the last hearing at 5000 and three counted silences, a probe's silence among those
    // seen, 6999 still waits and 7000 is lost.
    if (m_probeSilent && m_silent >= SilentExchanges && nowMs - m_heardAt >= LostAfterMs)
        return Verdict::Lost;
    return Verdict::Wait;
}

bool LineSilence::probeDue(std::int64_t nowMs, bool firstAtOnce)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_probeOut && nowMs - m_probeAt < ProbeForgottenMs)
        return false;
    if (!firstAtOnce || m_asked) {
        if (nowMs - m_heardAt < ProbeAfterMs)
            return false;
        if (!m_answersProbes && m_probedQuiet)
            return false;
    }
    m_firstOut = !m_asked;
    m_asked = true;
    m_probeOut = true;
    m_probeAt = nowMs;
    m_probedQuiet = true;
    m_probeQuiet = m_quiet;
    return true;
}

void LineSilence::probeRefused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_probeOut = false;
    // Lets this same silence ask again; left set, it would hold back a unit that has not answered
    // probes until the next hearing.
    m_probedQuiet = false;
    if (m_firstOut)
        m_asked = false;
}

void LineSilence::reset(std::int64_t nowMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heardAt = nowMs;
    // A probe left over from the old session no longer matches this number, so its silence is
    // ignored.
    ++m_quiet;
    m_silent = 0;
    m_probeSilent = false;
    m_answersProbes = false;
    m_asked = false;
    m_firstOut = false;
    m_probeOut = false;
    m_probeAt = 0;
    m_probedQuiet = false;
}
