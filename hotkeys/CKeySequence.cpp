/*
 * Steps through four keys by index: awaiting A, B, C, D, the input A, X, B leaves m_stage at 2.
 */
#include "CKeySequence.h"

CKeySequence::CKeySequence(const std::array<int, 4> &keys)
    : m_keys(keys)
{
}

bool CKeySequence::feed(int key)
{
    if (key != m_keys[std::size_t(m_stage)])
        return false;
    if (++m_stage < int(m_keys.size()))
        return false;
    m_stage = 0;
    return true;
}
