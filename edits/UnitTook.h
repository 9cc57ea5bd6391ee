#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SentLedger;

// What the unit holds of one value while sends of it are on the line: the
// value it took last, and the sends queued since, by the numbers the
// session's ledger gave them. A value is an integer wide enough for a whole
// band (frequency, gain and Q together).
class UnitTook
{
public:
    explicit UnitTook(std::int64_t value = 0) : m_took(value) {}

    // The unit holds this, and nothing sent of it is on the line.
    void reset(std::int64_t value);
    // A send of `value` was just queued on this thread.
    void queued(std::int64_t value, const SentLedger &ledger);
    // Takes in the sends whose exchange has ended since: the unit took them.
    void settle();
    bool onTheLine() const { return !m_inFlight.empty(); }
    std::int64_t value() const { return m_took; }
    // Once the queue was dropped: what ended is taken in, the rest let go.
    // True when something was let go.
    bool letGoOfTheRest();

private:
    struct InFlight {
        std::uint32_t number = 0;
        std::int64_t value = 0;
    };
    // A full queue holds a dozen requests: a send further back has had its
    // exchange long since.
    static constexpr std::size_t Kept = 16;

    std::int64_t m_took = 0;
    std::vector<InFlight> m_inFlight;
    // The ledger of the session the sends in flight went to: their numbers
    // mean something there alone.
    const SentLedger *m_ledger = nullptr;
};
