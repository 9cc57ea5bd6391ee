/*
 * Builds a request from password text and lock flags, and clears the password bytes it leaves
 * behind.
 */
#include "LockRecord.h"

#include <algorithm>

LockRecord::LockRecord()
{
    // Whatever fromPassword does not overwrite stays blank.
    m_bytes.fill(' ');
}

LockRecord::~LockRecord()
{
    // Volatile writes so that the wipe is not optimised away.
    volatile std::uint8_t *p = m_bytes.data();
    for (std::size_t i = 0; i < m_bytes.size(); ++i)
        p[i] = 0;
}

LockRecord::LockRecord(LockRecord &&other) noexcept
    : m_bytes(other.m_bytes)
{
    // A move copies the array, so the source must be cleared here.
    other.m_bytes.fill(0);
}

LockPassword::Purpose LockRecord::purposeOf(LockFlags flags)
{
    return flags.anyLocked() ? LockPassword::Purpose::Lock : LockPassword::Purpose::Unlock;
}

std::optional<LockRecord> LockRecord::fromPassword(const QString &text, LockFlags flags)
{
    // The flags choose which password rule applies.
    std::optional<LockPassword::Bytes> password = LockPassword::encode(text, purposeOf(flags));
    if (!password)
        return std::nullopt;
    LockRecord record;
    std::copy(password->begin(), password->end(), record.m_bytes.begin() + Password);
    // The record now has its own copy.
    password->fill(0);
    record.m_bytes[0] = flags.a();
    record.m_bytes[1] = flags.b();
    return record;
}
