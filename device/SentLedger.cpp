/*
 * Hands out request numbers from 1 and files each under its calling thread, so lastStampedHere()
 * can give it back there. finished() and dropped() then record by number how far the line got. One
 * mutex guards it all.
 */
#include "SentLedger.h"

#include <algorithm>

std::uint32_t SentLedger::stamp()
{
    const std::lock_guard lock(m_mutex);
    const std::uint32_t number = ++m_stamped;
    const std::thread::id here = std::this_thread::get_id();
    auto it = std::find_if(m_byThread.begin(), m_byThread.end(),
                           [&](const ThreadStamp &s) { return s.thread == here; });
    if (it == m_byThread.end()) {
        if (m_byThread.size() >= KeptThreads)
            m_byThread.pop_back();
        m_byThread.insert(m_byThread.begin(), {here, number});
    } else {
        it->number = number;
        // Brings this thread to the front and keeps the rest in order: A, B, C becomes C, A, B
        // when C stamps.
        std::rotate(m_byThread.begin(), it, it + 1);
    }
    return number;
}

std::uint32_t SentLedger::lastStampedHere() const
{
    const std::lock_guard lock(m_mutex);
    const std::thread::id here = std::this_thread::get_id();
    for (const ThreadStamp &s : m_byThread)
        if (s.thread == here)
            return s.number;
    return 0;
}

void SentLedger::finished(std::uint32_t number)
{
    const std::lock_guard lock(m_mutex);
    // A lower number arriving late can't move this back: 7 then 5 leaves 7.
    m_lastEnded = std::max(m_lastEnded, number);
}

std::uint32_t SentLedger::lastFinished() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastEnded;
}

void SentLedger::dropped(std::uint32_t first, std::uint32_t last)
{
    if (first == 0 || last < first)
        return;
    const std::lock_guard lock(m_mutex);
    m_droppedFirst = first;
    m_droppedLast = last;
}

bool SentLedger::wasDropped(std::uint32_t number) const
{
    const std::lock_guard lock(m_mutex);
    // Before a first drop both bounds are 0, so 0 is ruled out separately.
    return number != 0 && number >= m_droppedFirst && number <= m_droppedLast;
}
