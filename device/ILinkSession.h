#pragma once

#include <cstdint>

// The session the device proxy keeps with the unit, as the connect flows
// see it: how each command's exchanges ended, whether the session ended by
// itself, and the user's way out of it.
class ILinkSession
{
public:
    // How the exchanges of one command have ended so far: a flow that posts
    // a read notes `finished`, waits for it to move on and then knows from
    // `stored` whether that read's reply went into the model.
    struct ReplyOutcome
    {
        std::uint32_t finished = 0;
        bool stored = false;
    };
    virtual ReplyOutcome replyOutcome(std::uint8_t command) const = 0;
    // Sessions that ended by themselves (the port lost, or the unit no
    // longer answering); each has told the user once.
    virtual std::uint32_t lostSessions() const = 0;
    // Offline at once; whatever is queued or under way for the unit is dropped.
    virtual void goOfflineAtOnce() = 0;
    // The user's disconnect: offline at once, the queue dropped, and the
    // disconnect request goes out next. False when it could not be queued.
    virtual bool disconnectAtOnce() = 0;
    // Called on every tick while online: a unit nothing has been heard from
    // for a while is asked whether it still answers, so that one gone
    // silent is found out while the line is idle too. Never waits.
    virtual void watchSilence() = 0;
    virtual ~ILinkSession() = default;
};
