/*
 * Finds each lock group's bit through a table indexed by the enum value, and a compile-time check
 * keeps the two in step. isLocked and setLocked share that lookup, so they agree on the byte and
 * mask. current builds a new value from the device's status record; changing that value alters
 * only the copy.
 */
#include "LockFlags.h"

#include "IDEVICE.h"
#include "StatusRecord.h"

namespace {
// Listed in the bit order of flags A, then flags B.
constexpr LockGroupInfo Groups[LockFlags::GroupCount] = {
    {LockGroup::MicVolume, 0, 0x01, "话筒音量", "MIC Volume"},
    {LockGroup::MicParameters, 0, 0x02, "话筒参数", "MIC Parameters"},
    {LockGroup::EffectParameters, 0, 0x04, "效果参数", "Effect Parameter"},
    {LockGroup::FeedbackSuppression, 0, 0x08, "反馈抑制", "Feedback Cancel"},
    {LockGroup::Programs, 0, 0x10, "程式", "Program"},
    {LockGroup::EffectVolume, 0, 0x20, "效果音量", nullptr},
    {LockGroup::MusicVolume, 1, 0x01, "音乐音量", "Music Volume"},
    {LockGroup::MusicParameters, 1, 0x02, "音乐参数", "Music Parameter"},
    {LockGroup::MusicPitch, 1, 0x04, "音乐变调", "Music Pitch"},
    {LockGroup::MasterVolume, 1, 0x08, nullptr, "Master Volume"},
    {LockGroup::SubVolume, 1, 0x10, "超低音音量", nullptr},
    {LockGroup::SubParameters, 1, 0x20, "超低音参数", nullptr},
    {LockGroup::CentreVolume, 1, 0x40, "中置音量", nullptr},
    {LockGroup::CentreParameters, 1, 0x80, "中置参数", nullptr},
};

// info indexes the table without searching, so an entry out of place would hand one group's bit to
// another.
constexpr bool groupsInOrder()
{
    for (int i = 0; i < LockFlags::GroupCount; ++i)
        if (int(Groups[i].group) != i || (Groups[i].byte == 0 && (Groups[i].mask & LockFlags::UnusedBitsA)))
            return false;
    return true;
}
static_assert(groupsInOrder(), "lock groups are listed in enum order and use no spare bit");
}

LockFlags LockFlags::fromRecord(const std::uint8_t *record)
{
    return record ? LockFlags(record[0], record[1]) : LockFlags();
}

const LockGroupInfo &LockFlags::info(LockGroup group)
{
    const int i = int(group);
    // An out-of-range group gets the first entry so that the reference stays valid. isLocked and
    // setLocked test the range before calling, or they would act on MicVolume.
    return Groups[i < GroupCount ? i : 0];
}

bool LockFlags::isLocked(LockGroup group) const
{
    if (int(group) >= GroupCount)
        return false;
    const LockGroupInfo &g = info(group);
    return ((g.byte == 0 ? m_a : m_b) & g.mask) != 0;
}

void LockFlags::setLocked(LockGroup group, bool locked)
{
    if (int(group) >= GroupCount)
        return;
    const LockGroupInfo &g = info(group);
    std::uint8_t &byte = g.byte == 0 ? m_a : m_b;
    // Only the group's own bit changes: unlocking mask 0x04 in 0x05 leaves 0x01.
    byte = locked ? std::uint8_t(byte | g.mask) : std::uint8_t(byte & ~g.mask);
}

bool LockFlags::coverShown(LockGroup group, bool alsoInAutomaticMode, int manualFlag) const
{
    return isLocked(group) || (alsoInAutomaticMode && manualFlag == 0);
}

LockFlags LockFlags::current(IDEVICE &device)
{
    // Zeroed first, so bytes the device call leaves unwritten read as unlocked.
    unsigned char status[StatusRecord::Size] = {};
    device.statusRecord(status);
    return fromRecord(status);
}
