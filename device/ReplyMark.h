#pragma once

#include <atomic>
#include <cstdint>

// What a blocking flow of one session waits for: set by the searcher when a
// port answers and by the pages when an awaited read arrives, polled by the
// flows. The session's model owns it (IDEVICE::replyMark()).
class ReplyMark
{
public:
    enum : std::uint8_t {
        Waiting = 0,
        // A port answered the search probe.
        Found = 99,
        // The awaited read arrived.
        Arrived = 100,
    };

    ReplyMark() = default;
    ReplyMark(const ReplyMark &) = delete;
    ReplyMark &operator=(const ReplyMark &) = delete;

    void set(std::uint8_t value) { m_value.store(value); }
    std::uint8_t value() const { return m_value.load(); }

private:
    // Written from the protocol and search threads too.
    std::atomic<std::uint8_t> m_value{Waiting};
};
