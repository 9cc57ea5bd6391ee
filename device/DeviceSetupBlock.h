#pragma once

#include <array>
#include <cstdint>

// The unit's setup record as the program holds it: 64 bytes, byte i being
// setup index i. The unit keeps the first 33; the rest travels only in files.

// Names of the setup bytes.
namespace SetupIndex {
enum : int {
    MusicMax = 0,             // M30 scale
    MicMax = 1,               // M25 scale
    EffectMax = 2,            // M30 scale
    CentreMax = 3,            // M30 scale
    SurroundMax = 4,          // G scale
    SubMax = 5,               // M20 scale
    MusicInputLine = 6,       // 0 BGM, 1 IN1, 2 IN2
    MusicSwitchSpeed = 7,     // 0 gradual, 1 immediate
    MusicInputSignal = 8,     // 0 analog, 1 coaxial, 2 optical
    MusicDetectThreshold = 9, // G scale
    MusicDetectTime = 10,     // seconds
    MicDetectThreshold = 11,  // G scale
    MicDetectTime = 12,       // seconds
    SingVolume = 13,          // M20 scale, at most the sub maximum
    DanceVolume = 14,         // the setup page's meaning of byte 14
    DanceFlag = 14,           // the mode strip's meaning of byte 14 (0 sing, else dance)
    OperationMode = 15,       // 0 automatic, 1 manual (the same on every page)
    ManualFlag = 15,
    RecallSelection = 16,     // 0 preset, 1 user
    PowerOnEffect = 17,       // 0 state before power-off, 1..4 user program
    AutoLock = 18,
    MusicAgcOn = 19,
    AgcBoostGain = 20,        // dB 0..12
    AgcCutGain = 21,          // dB 0..12
    AgcLargeThreshold = 22,   // dBu = b - 61
    AgcSmallThreshold = 23,
    AgcNoSignalThreshold = 24,
    AgcDetectTime = 25,
    AgcRecoveryTime = 26,
    SubFollowsMusic = 27,     // 0 yes, 1 no
    MicPeqGainMax = 28,       // P scale
    MusicPeqGainMax = 29,     // P scale

    PageCount = 30,           // indexes the setup page edits and reads back
    UnitCount = 33,           // indexes the unit keeps (sent as one block)
    Count = 64,               // bytes in the block and in its file
};
}

// The "which" argument of refresh 226 (SetupValueChanged): what changed.
namespace SetupLimit {
enum : int {
    MicMax = 0,             // index 1
    MusicMax = 1,           // index 0
    SubMax = 2,             // index 5
    CentreMax = 3,          // index 3
    EffectMax = 4,          // index 2
    MicPeqGainMax = 8,      // index 28, followed by refresh 236
    MusicPeqGainMax = 9,    // index 29, followed by refresh 236
    FileSingVolume = 32,    // index 13 as read from a setup file
    FileDanceVolume = 33,   // index 14 as read from a setup file
    FileOperationMode = 34, // index 15 as read from a setup file
    SubSingVolume = 48,     // edited on the sub page; stored, not sent
    SubDanceVolume = 49,
    SubMode = 50,
};
}

// The 64 bytes with the setup page's starting values and the rules that bring
// a loaded block into the controls' ranges.
class DeviceSetupBlock
{
public:
    static constexpr int Size = SetupIndex::Count;
    using Bytes = std::array<std::uint8_t, Size>;

    DeviceSetupBlock() = default; // all zero
    static DeviceSetupBlock pageDefaults();

    const Bytes &bytes() const { return m_bytes; }
    const std::uint8_t *data() const { return m_bytes.data(); }
    std::uint8_t *data() { return m_bytes.data(); }

    // An index outside 0..63 reads 0 and writes nothing.
    int at(int index) const;
    bool set(int index, int value);

    // Brings the bytes the setup page shows into range as its controls do
    // (maxima, choices, detection values, sing and dance volumes within the
    // sub maximum, the sub-follows-music flag). Bytes the page does not load
    // are left as they are.
    void bringIntoRange();

    bool operator==(const DeviceSetupBlock &o) const { return m_bytes == o.m_bytes; }
    bool operator!=(const DeviceSetupBlock &o) const { return m_bytes != o.m_bytes; }

private:
    Bytes m_bytes{};
};
