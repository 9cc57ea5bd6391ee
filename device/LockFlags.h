#pragma once

#include <cstdint>

class IDEVICE;

// The groups of settings the unit can lock.
enum class LockGroup : std::uint8_t {
    MicVolume,
    MicParameters,
    EffectParameters,
    FeedbackSuppression,
    Programs,
    EffectVolume,
    MusicVolume,
    MusicParameters,
    MusicPitch,
    MasterVolume,
    SubVolume,
    SubParameters,
    CentreVolume,
    CentreParameters,
    Count
};

// Where a group's bit lives and how the lock pages name it. A null text
// means the page has no box for the group.
struct LockGroupInfo
{
    LockGroup group;
    int byte;             // 0 flags A (status byte 0), 1 flags B (status byte 1)
    std::uint8_t mask;
    const char *tabText;  // UTF-8, the lock tab's box
    const char *englishText;
};

// The two lock flag bytes at the head of the unit's status record, of every
// lock record and of the lock command. A set bit locks its group.
class LockFlags
{
public:
    static constexpr int GroupCount = int(LockGroup::Count);
    static constexpr std::uint8_t UnusedBitsA = 0xC0; // no group; never set by the program

    constexpr LockFlags() = default;
    constexpr LockFlags(std::uint8_t a, std::uint8_t b) : m_a(a), m_b(b) {}
    // From a status (or lock) record: bytes 0 and 1.
    static LockFlags fromRecord(const std::uint8_t *record);
    // As the unit's status last reported them.
    static LockFlags current(IDEVICE &device);

    std::uint8_t a() const { return m_a; }
    std::uint8_t b() const { return m_b; }

    bool isLocked(LockGroup group) const;
    void setLocked(LockGroup group, bool locked);
    // What the lock pages call "locked": either byte non-zero, whatever the bits.
    bool anyLocked() const { return m_a != 0 || m_b != 0; }

    // For the covers: shown while the group is locked, and for groups whose
    // values follow the sing/dance mode also while the manual flag is 0.
    bool coverShown(LockGroup group, bool alsoInAutomaticMode, int manualFlag) const;

    static bool isLocked(std::uint8_t a, std::uint8_t b, LockGroup group)
    {
        return LockFlags(a, b).isLocked(group);
    }

    static const LockGroupInfo &info(LockGroup group);

    bool operator==(const LockFlags &o) const { return m_a == o.m_a && m_b == o.m_b; }
    bool operator!=(const LockFlags &o) const { return !(*this == o); }

private:
    std::uint8_t m_a = 0;
    std::uint8_t m_b = 0;
};
