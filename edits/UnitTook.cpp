/*
 * Follows a value by ledger numbers: queued() appends a send, settle() moves finished ones into
 * m_took in order, and letGoOfTheRest() discards what remains.
 */
#include "UnitTook.h"

#include "SentLedger.h"

void UnitTook::reset(std::int64_t value)
{
    m_took = value;
    m_inFlight.clear();
}

void UnitTook::queued(std::int64_t value, const SentLedger &ledger)
{
    settle();
    // With 16 in flight the oldest counts as taken, which bounds the list.
    if (m_inFlight.size() >= Kept) {
        m_took = m_inFlight.front().value;
        m_inFlight.erase(m_inFlight.begin());
    }
    m_ledger = &ledger;
    m_inFlight.push_back({ledger.lastStampedHere(), value});
}

void UnitTook::settle()
{
    if (!m_ledger)
        return;
    // With 5, 6 and 7 in flight and 6 finished, 5 and 6 leave the list and 7 stays.
    const std::uint32_t through = m_ledger->lastFinished();
    auto it = m_inFlight.begin();
    for (; it != m_inFlight.end() && it->number <= through; ++it) {
        // Requests posted after a dropped queue end after it: not the unit's.
        if (!m_ledger->wasDropped(it->number))
            m_took = it->value;
    }
    m_inFlight.erase(m_inFlight.begin(), it);
}

bool UnitTook::letGoOfTheRest()
{
    settle();
    const bool letGo = !m_inFlight.empty();
    m_inFlight.clear();
    return letGo;
}
