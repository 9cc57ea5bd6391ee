#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Which of the requests one session posted to the unit have had their
// exchange, told by number: every posted request is numbered in order, the
// number of the last one whose exchange ended is kept, and so are the
// numbers of the last queue dropped. The line works its queue in order, so a
// request numbered above the last one ended has not reached the unit yet,
// and one that was dropped never will. Safe from any thread. The session's
// model owns it (IDEVICE::sentLedger()).
class SentLedger
{
public:
    SentLedger() = default;
    SentLedger(const SentLedger &) = delete;
    SentLedger &operator=(const SentLedger &) = delete;

    // Numbers a request about to be posted.
    std::uint32_t stamp();
    // The number the calling thread stamped here last: the request it just
    // posted. 0 before it stamped any.
    std::uint32_t lastStampedHere() const;
    // A request's exchange ended (answered, unanswered, or cut short by a
    // drop after it was written).
    void finished(std::uint32_t number);
    std::uint32_t lastFinished() const;
    // The queue was dropped: the requests numbered first to last never reach
    // the unit, whatever ends after them.
    void dropped(std::uint32_t first, std::uint32_t last);
    // Whether a request was among the last ones dropped.
    bool wasDropped(std::uint32_t number) const;

private:
    struct ThreadStamp {
        std::thread::id thread;
        std::uint32_t number = 0;
    };
    // The threads that stamped last, the latest first. A protocol thread
    // restarts with a new id, so the oldest are let go: a thread asks right
    // after its own stamp.
    static constexpr std::size_t KeptThreads = 8;

    // Protects every member below.
    mutable std::mutex m_mutex;
    std::uint32_t m_stamped = 0;
    std::uint32_t m_lastEnded = 0;
    std::uint32_t m_droppedFirst = 0;
    std::uint32_t m_droppedLast = 0;
    std::vector<ThreadStamp> m_byThread;
};
