/*
 * Fills and corrects the setup block from one table, kRules, which pairs a byte's starting value
 * with its ceiling on loading. pageDefaults writes the starting values, and bringIntoRange lowers
 * bytes above their ceilings. set checks only that a value fits a byte, so range limits take
 * effect only through bringIntoRange.
 */
#include "DeviceSetupBlock.h"

namespace {

struct ByteRule
{
    // Subscripts the block unchecked, so it must stay within 0..63.
    int index;
    int pageDefault;
    int loadMax; // -1: loaded as is (or not loaded at all)
};

// Starting value and load ceiling of every byte the page has a control for.
constexpr ByteRule kRules[] = {
    {SetupIndex::MusicMax, 61, 61},
    {SetupIndex::MicMax, 63, 63},
    {SetupIndex::EffectMax, 61, 61},
    {SetupIndex::CentreMax, 61, 61},
    {SetupIndex::SurroundMax, 60, -1},
    {SetupIndex::SubMax, 61, 61},
    {SetupIndex::MusicInputLine, 0, 2},
    {SetupIndex::MusicSwitchSpeed, 0, 1},
    {SetupIndex::MusicInputSignal, 0, 2},
    {SetupIndex::MusicDetectThreshold, 60, 60},
    {SetupIndex::MusicDetectTime, 0, 60},
    {SetupIndex::MicDetectThreshold, 60, 60},
    {SetupIndex::MicDetectTime, 0, 60},
    {SetupIndex::SingVolume, 61, 61},
    {SetupIndex::DanceVolume, 41, 61},
    {SetupIndex::OperationMode, 0, 1},
    {SetupIndex::RecallSelection, 0, 1},
    {SetupIndex::PowerOnEffect, 0, 4},
    {SetupIndex::AutoLock, 0, -1},
    {SetupIndex::MusicAgcOn, 0, -1},
    {SetupIndex::AgcBoostGain, 3, -1},
    {SetupIndex::AgcCutGain, 3, -1},
    {SetupIndex::AgcLargeThreshold, 71, -1},
    {SetupIndex::AgcSmallThreshold, 41, -1},
    {SetupIndex::AgcNoSignalThreshold, 10, -1},
    {SetupIndex::AgcDetectTime, 9, -1},
    {SetupIndex::AgcRecoveryTime, 6, -1},
    {SetupIndex::SubFollowsMusic, 0, 1},
    {SetupIndex::MicPeqGainMax, 30, -1},
    {SetupIndex::MusicPeqGainMax, 60, -1},
};

bool validIndex(int index)
{
    return index >= 0 && index < DeviceSetupBlock::Size;
}

} // namespace

DeviceSetupBlock DeviceSetupBlock::pageDefaults()
{
    DeviceSetupBlock block;
    // Indexes 30 to 63 have no rule and stay zero.
    for (const ByteRule &r : kRules)
        block.m_bytes[r.index] = static_cast<std::uint8_t>(r.pageDefault);
    return block;
}

int DeviceSetupBlock::at(int index) const
{
    return validIndex(index) ? m_bytes[index] : 0;
}

bool DeviceSetupBlock::set(int index, int value)
{
    // Refused rather than truncated: 256 would otherwise be stored as 0.
    if (!validIndex(index) || value < 0 || value > 255)
        return false;
    m_bytes[index] = static_cast<std::uint8_t>(value);
    return true;
}

void DeviceSetupBlock::bringIntoRange()
{
    for (const ByteRule &r : kRules) {
        // An excessive byte gets the ceiling, not the default: DanceVolume 200 becomes 61, not 41.
        if (r.loadMax >= 0 && m_bytes[r.index] > r.loadMax)
            m_bytes[r.index] = static_cast<std::uint8_t>(r.loadMax);
    }
    // The sing and dance volumes never exceed the sub maximum.
    const std::uint8_t subMax = m_bytes[SetupIndex::SubMax];
    // Must follow the table pass, so that subMax is already limited. With SubMax 50, a SingVolume
    // of 55 passes its own ceiling of 61 but is lowered to 50 here.
    for (int i : {int(SetupIndex::SingVolume), int(SetupIndex::DanceVolume)}) {
        if (m_bytes[i] > subMax)
            m_bytes[i] = subMax;
    }
}
