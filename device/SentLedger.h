#pragma once

#include <cstdint>

// Which of the requests posted to the unit have had their exchange, told by
// number: every posted request is numbered in order, the number of the last
// one whose exchange ended is kept, and so are the numbers of the last
// queue dropped. The line works its queue in order, so a request numbered
// above the last one ended has not reached the unit yet, and one that was
// dropped never will. Safe from any thread.
namespace SentLedger {

// Numbers a request about to be posted.
std::uint32_t stamp();
// The number the calling thread stamped last: the request it just posted.
std::uint32_t lastStampedHere();
// A request's exchange ended (answered, unanswered, or cut short by a drop
// after it was written).
void finished(std::uint32_t number);
std::uint32_t lastFinished();
// The queue was dropped: the requests numbered first to last never reach
// the unit, whatever ends after them.
void dropped(std::uint32_t first, std::uint32_t last);
// Whether a request was among the last ones dropped.
bool wasDropped(std::uint32_t number);

} // namespace SentLedger
