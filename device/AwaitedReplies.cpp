/*
 * Counts open requests per command and echoed bytes under one mutex. ask() adds to the count,
 * while answer() drops the whole entry, so one reply settles all repeats.
 */
#include "AwaitedReplies.h"

#include <QMutexLocker>

#include <algorithm>

std::uint32_t AwaitedReplies::key(std::uint8_t command, const std::uint8_t *echo, int echoBytes)
{
    std::uint32_t k = command;
    // Absent echo bytes count as zero: command 0x12 with the single echo 0x05 gives 0x120500.
    for (int i = 0; i < KeyBytes; ++i)
        k = (k << 8) | (i < echoBytes ? echo[i] : 0u);
    return k;
}

int AwaitedReplies::ask(std::uint8_t command, const std::uint8_t *echo, int echoBytes)
{
    QMutexLocker lock(&m_lock);
    return ++m_asks[key(command, echo, echoBytes)];
}

bool AwaitedReplies::answer(std::uint8_t command, const std::uint8_t *echo, int echoBytes)
{
    QMutexLocker lock(&m_lock);
    return m_asks.erase(key(command, echo, echoBytes)) > 0;
}

bool AwaitedReplies::isAwaited(std::uint8_t command, const std::uint8_t *echo, int echoBytes) const
{
    QMutexLocker lock(&m_lock);
    return m_asks.count(key(command, echo, echoBytes)) > 0;
}

void AwaitedReplies::clear()
{
    QMutexLocker lock(&m_lock);
    m_asks.clear();
}
