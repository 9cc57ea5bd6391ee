#pragma once

#include <deque>
#include <functional>

// The one ordered line of refused one-shot sends to a unit, shared by every
// page and panel of the window that shows it (each through its own
// RetriedSends). Touched on the GUI thread only.
class SendLine
{
public:
    SendLine() = default;
    SendLine(const SendLine &) = delete;
    SendLine &operator=(const SendLine &) = delete;

private:
    friend class RetriedSends;
    struct Waiting {
        const void *owner;
        long key;
        std::function<bool()> send;
    };
    std::deque<Waiting> m_waiting;
};
