#pragma once

#include <functional>
#include <vector>

class IDEVICE;

// One-shot sends (a button, a list, a radio) that the protocol's full queue
// refused, kept until a later tick gets them through. Each is kept under a
// key of its own (which control, which output and band): a newer send for
// the same key replaces the older one, and the order of first refusal is
// the order of retrial.
class RetriedSends
{
public:
    // Sends a value; true when its message was queued.
    using Send = std::function<bool()>;

    // Sends now; kept for the tick when refused. True when taken (queued, or
    // let go offline).
    bool send(long key, Send send, IDEVICE &device);
    // Tries the kept sends again, in order; stops at the first refusal.
    void tick(IDEVICE &device);
    bool isEmpty() const { return m_kept.empty(); }

private:
    struct Kept {
        long key;
        Send send;
    };
    void keep(long key, Send send);

    std::vector<Kept> m_kept;
};
