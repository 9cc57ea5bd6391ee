#pragma once

#include <functional>
#include <memory>

class IDEVICE;
class SendLine;

// One-shot sends (a button, a list, a radio) on their way to the unit. The
// window keeps one ordered line of them for every page and panel: a send
// that the protocol's full queue refused waits there, and a newer one-shot
// waits behind it rather than overtaking, so that the unit passes through
// the states the user made, in the order made. A newer send of the same key
// (the same control, output and band) replaces the one at the end of the
// line only; further back it queues. Each owner keeps its own keys and
// drops its waiting sends as it goes away.
class RetriedSends
{
public:
    // Sends a value; true when its message was queued.
    using Send = std::function<bool()>;

    // `line` is the window's, shared with every other owner; never null.
    explicit RetriedSends(std::shared_ptr<SendLine> line);
    ~RetriedSends();
    RetriedSends(const RetriedSends &) = delete;
    RetriedSends &operator=(const RetriedSends &) = delete;

    // Sends now when nothing waits before it, else joins the line. True when
    // taken (queued, or let go offline).
    bool send(long key, Send send, IDEVICE &device);
    // Tries the waiting sends again, in order; stops at the first refusal.
    // Any owner's tick moves the whole line.
    void tick(IDEVICE &device);
    // Whether this owner has sends waiting.
    bool isEmpty() const;

private:
    std::shared_ptr<SendLine> m_line;
};
