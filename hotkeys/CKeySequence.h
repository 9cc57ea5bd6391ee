#pragma once

#include <array>

// A fixed sequence of keys typed one after another; other keys may come in
// between without breaking it.
class CKeySequence
{
public:
    explicit CKeySequence(const std::array<int, 4> &keys);

    // True when key completes the sequence; the sequence then starts over.
    bool feed(int key);
    int stage() const { return m_stage; }

private:
    std::array<int, 4> m_keys;
    int m_stage = 0;
};
