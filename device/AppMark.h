#pragma once

#include <atomic>
#include <cstdint>

// One byte the whole process shares. The top-level object exposes the
// mark; everything below it reaches it here.
class AppMark
{
public:
    AppMark() = default;
    AppMark(const AppMark &) = delete;
    AppMark &operator=(const AppMark &) = delete;

    void set(std::uint8_t value) { m_value.store(value); }
    std::uint8_t value() const { return m_value.load(); }

private:
    // Written from the protocol threads too.
    std::atomic<std::uint8_t> m_value{0};
};

// Set by replies, the searcher and pages, polled by the blocking flows.
AppMark &replyMark();
namespace ReplyMark {
enum : std::uint8_t {
    Waiting = 0,
    // A port answered the search probe.
    Found = 99,
    // The awaited read arrived.
    Arrived = 100,
};
}
