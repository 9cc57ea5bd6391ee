#pragma once

#include <QMutex>

#include <cstdint>
#include <unordered_map>

// The reads whose replies name what they answer (an entry, a program's
// chunk) that are still unanswered, and the writes that name what they are
// for that are still unconfirmed, with how many requests went out for each.
// Such a reply is taken whenever it arrives while it is awaited, and each
// request again for the same thing listens longer than the one before.
class AwaitedReplies
{
public:
    // At most this many echoed bytes make the key.
    static constexpr int KeyBytes = 2;

    // One more request for what `echo` names; how many are now out for it,
    // 1 for the first.
    int ask(std::uint8_t command, const std::uint8_t *echo, int echoBytes);
    // True when it was awaited; from now on it is not.
    bool answer(std::uint8_t command, const std::uint8_t *echo, int echoBytes);
    bool isAwaited(std::uint8_t command, const std::uint8_t *echo, int echoBytes) const;
    // The session ended: nothing more is awaited.
    void clear();

private:
    static std::uint32_t key(std::uint8_t command, const std::uint8_t *echo, int echoBytes);

    // Protects m_asks: requests go out on the GUI thread (and, posted again,
    // on the protocol thread), replies arrive on the protocol thread.
    mutable QMutex m_lock;
    std::unordered_map<std::uint32_t, int> m_asks;
};
