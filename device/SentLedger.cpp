#include "SentLedger.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> stamped{0};
std::atomic<std::uint32_t> lastEnded{0};
thread_local std::uint32_t stampedHere = 0;
std::atomic<std::uint32_t> droppedFirst{0};
std::atomic<std::uint32_t> droppedLast{0};
}

std::uint32_t SentLedger::stamp()
{
    stampedHere = stamped.fetch_add(1, std::memory_order_relaxed) + 1;
    return stampedHere;
}

std::uint32_t SentLedger::lastStampedHere()
{
    return stampedHere;
}

void SentLedger::finished(std::uint32_t number)
{
    std::uint32_t seen = lastEnded.load(std::memory_order_relaxed);
    while (number > seen && !lastEnded.compare_exchange_weak(seen, number, std::memory_order_relaxed)) {
    }
}

std::uint32_t SentLedger::lastFinished()
{
    return lastEnded.load(std::memory_order_relaxed);
}

void SentLedger::dropped(std::uint32_t first, std::uint32_t last)
{
    if (first == 0 || last < first)
        return;
    droppedLast.store(0, std::memory_order_relaxed);
    droppedFirst.store(first, std::memory_order_relaxed);
    droppedLast.store(last, std::memory_order_relaxed);
}

bool SentLedger::wasDropped(std::uint32_t number)
{
    const std::uint32_t last = droppedLast.load(std::memory_order_relaxed);
    return number != 0 && number <= last && number >= droppedFirst.load(std::memory_order_relaxed);
}
