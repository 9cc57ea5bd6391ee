#include "LineSilence.h"

void LineSilence::heard(bool wasProbe)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = 0;
    m_probed = false;
    if (wasProbe)
        m_probeOut = false;
}

LineSilence::Verdict LineSilence::silent(std::int64_t nowMs, bool wasProbe)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_silent++ == 0)
        m_since = nowMs;
    if (wasProbe) {
        m_probed = true;
        m_probeOut = false;
    }
    if (m_probed && m_silent >= SilentExchanges && nowMs - m_since >= LostAfterMs)
        return Verdict::Lost;
    if (m_probeOut && nowMs - m_probeAt < ProbeForgottenMs)
        return Verdict::Wait;
    m_probeOut = true;
    m_probeAt = nowMs;
    return Verdict::Probe;
}

void LineSilence::probeRefused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_probeOut = false;
}

void LineSilence::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = 0;
    m_since = 0;
    m_probed = false;
    m_probeOut = false;
    m_probeAt = 0;
}
