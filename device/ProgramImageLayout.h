#pragma once

#include "BandCountTable.h"
#include "ChannelIndex.h"

#include <cstdint>

// The byte map of a 512-byte program image. Every field is named exactly
// once, in the list below; everything else (the field enum, the offset
// table, the sing/dance pairs and the output filter blocks) is derived from
// it or refers to it by name. The list covers the image completely and in
// order, which the checks at the end of this file prove at compile time.
//
// Columns: name, offset, width in bytes, encoding.
// Two-byte fields are little-endian. "Reserved" bytes mean nothing to the
// editor but are carried unchanged, since the unit may use them.
#define VD_PROGRAM_IMAGE_FIELDS(X)                                  \
    X(UsedFlag, 0, 1, UsedFlag)                                     \
    X(Reserved1, 1, 15, Reserved)                                   \
    X(MicVolume, 16, 1, MicVolume)                                  \
    X(MicHighPass, 17, 1, MicHighPass)                              \
    X(MicLowPass, 18, 1, Index)                                     \
    X(MicNoiseGate, 19, 1, Index)                                   \
    X(MicFeedbackSuppression, 20, 1, Level)                         \
    X(MicFilterFlags, 21, 1, FilterFlags)                           \
    X(MicPeqBands, 22, 60, PeqBands)                                \
    X(MicGeqGains, 82, 20, GeqGains)                                \
    X(Reserved102, 102, 2, Reserved)                                \
    X(MicOptimisation, 104, 1, Index)                               \
    X(MicExciter, 105, 1, Index)                                    \
    X(DirectMicroDelay, 106, 1, Index)                              \
    X(Reserved107, 107, 13, Reserved)                               \
    X(EffectVolume, 120, 1, Volume)                                 \
    X(DirectVolume, 121, 1, Percent)                                \
    X(DirectPhase, 122, 1, Phase)                                   \
    X(SurroundHighPass, 123, 1, Index)                              \
    X(SurroundLowPass, 124, 1, Index)                               \
    X(SurroundFilterFlags, 125, 1, FilterFlags)                     \
    X(SurroundPeqBands, 126, 18, PeqBands)                          \
    X(SurroundGeqGains, 144, 6, GeqGains)                           \
    X(Reserved150, 150, 1, Reserved)                                \
    X(EchoVolume, 151, 1, Volume)                                   \
    X(EchoPhase, 152, 1, Phase)                                     \
    X(EchoTime, 153, 1, EchoTime)                                   \
    X(EchoDepth, 154, 1, Percent)                                   \
    X(EchoToReverb, 155, 1, Switch)                                 \
    X(EchoMode, 156, 1, Index)                                      \
    X(Echo2Time, 157, 1, EchoTime)                                  \
    X(Echo2Depth, 158, 1, Percent)                                  \
    X(Reserved159, 159, 4, Reserved)                                \
    X(ReverbVolume, 163, 1, Volume)                                 \
    X(ReverbPhase, 164, 1, Phase)                                   \
    X(ReverbPreDelay, 165, 1, ReverbPreDelay)                       \
    X(ReverbTime, 166, 1, ReverbTime)                               \
    X(ReverbType, 167, 1, Index)                                    \
    X(Reserved168, 168, 3, Reserved)                                \
    X(MainRightDelay, 171, 1, Delay)                                \
    X(MusicVolume, 172, 1, Volume)                                  \
    X(MusicHighPass, 173, 1, Index)                                 \
    X(MusicLowPass, 174, 1, Index)                                  \
    X(MusicNoiseGate, 175, 1, Index)                                \
    X(Reserved176, 176, 1, Reserved)                                \
    X(MusicPitch, 177, 1, Index)                                    \
    X(MusicFilterFlags, 178, 1, FilterFlags)                        \
    X(MusicPeqBands, 179, 42, PeqBands)                             \
    X(MusicGeqGains, 221, 14, GeqGains)                             \
    X(Reserved235, 235, 1, Reserved)                                \
    X(MainVolumeSing, 236, 1, Volume)                               \
    X(MainMusicVolumeSing, 237, 1, Volume)                          \
    X(MainDirectVolumeSing, 238, 1, Volume)                         \
    X(MainEffectVolumeSing, 239, 1, Volume)                         \
    X(MainLeftDelay, 240, 1, Delay)                                 \
    X(MainBalanceSing, 241, 1, Balance)                             \
    X(MainCompressor, 242, 1, Switch)                               \
    X(Reserved243, 243, 2, Reserved)                                \
    X(MainCompressorThreshold, 245, 1, CompressorThreshold)         \
    X(MainCompressorRatio, 246, 1, CompressorRatio)                 \
    X(MainFilterFlagsSing, 247, 1, FilterFlags)                     \
    X(MainPeqBandsSing, 248, 30, PeqBands)                          \
    X(MainGeqGainsSing, 278, 10, GeqGains)                          \
    X(Reserved288, 288, 1, Reserved)                                \
    X(SubVolumeSing, 289, 1, SubVolume)                             \
    X(SubPhaseSing, 290, 1, Phase)                                  \
    X(SubDirectVolumeSing, 291, 1, Volume)                          \
    X(SubMusicVolumeSing, 292, 1, Volume)                           \
    X(SubMusicDelay, 293, 1, Delay)                                 \
    X(SubHighPassFreqSing, 294, 2, FrequencyStep)                   \
    X(SubLowPassFreqSing, 296, 2, FrequencyStep)                    \
    X(SubHighPassSlopeSing, 298, 1, Index)                          \
    X(SubLowPassSlopeSing, 299, 1, Index)                           \
    X(SubCompressor, 300, 1, Switch)                                \
    X(Reserved301, 301, 2, Reserved)                                \
    X(SubCompressorThreshold, 303, 1, CompressorThreshold)          \
    X(SubCompressorRatio, 304, 1, CompressorRatio)                  \
    X(SubFilterFlagsSing, 305, 1, FilterFlags)                      \
    X(SubPeqBandsSing, 306, 18, PeqBands)                           \
    X(SubGeqGainsSing, 324, 6, GeqGains)                            \
    X(Reserved330, 330, 1, Reserved)                                \
    X(CentreVolumeSing, 331, 1, Volume)                             \
    X(CentreDirectVolumeSing, 332, 1, Volume)                       \
    X(CentreEffectVolumeSing, 333, 1, Volume)                       \
    X(CentreMusicVolumeSing, 334, 1, Volume)                        \
    X(CentreDelay, 335, 1, Delay)                                   \
    X(CentreHighPassSing, 336, 1, Index)                            \
    X(CentreLowPassSing, 337, 1, Index)                             \
    X(CentreFilterFlagsSing, 338, 1, FilterFlags)                   \
    X(CentrePeqBandsSing, 339, 18, PeqBands)                        \
    X(CentreGeqGainsSing, 357, 6, GeqGains)                         \
    X(Reserved363, 363, 1, Reserved)                                \
    X(MainVolumeDance, 364, 1, Volume)                              \
    X(MainMusicVolumeDance, 365, 1, Volume)                         \
    X(MainDirectVolumeDance, 366, 1, Volume)                        \
    X(MainEffectVolumeDance, 367, 1, Volume)                        \
    X(MainBalanceDance, 368, 1, Balance)                            \
    X(MainFilterFlagsDance, 369, 1, FilterFlags)                    \
    X(MainPeqBandsDance, 370, 30, PeqBands)                         \
    X(MainGeqGainsDance, 400, 10, GeqGains)                         \
    X(Reserved410, 410, 1, Reserved)                                \
    X(SubVolumeDance, 411, 1, SubVolume)                            \
    X(SubPhaseDance, 412, 1, Phase)                                 \
    X(SubDirectVolumeDance, 413, 1, Volume)                         \
    X(SubMusicVolumeDance, 414, 1, Volume)                          \
    X(SubHighPassFreqDance, 415, 2, FrequencyStep)                  \
    X(SubLowPassFreqDance, 417, 2, FrequencyStep)                   \
    X(SubHighPassSlopeDance, 419, 1, Index)                         \
    X(SubLowPassSlopeDance, 420, 1, Index)                          \
    X(SubFilterFlagsDance, 421, 1, FilterFlags)                     \
    X(SubPeqBandsDance, 422, 18, PeqBands)                          \
    X(SubGeqGainsDance, 440, 6, GeqGains)                           \
    X(Reserved446, 446, 1, Reserved)                                \
    X(CentreVolumeDance, 447, 1, Volume)                            \
    X(CentreDirectVolumeDance, 448, 1, Volume)                      \
    X(CentreEffectVolumeDance, 449, 1, Volume)                      \
    X(CentreMusicVolumeDance, 450, 1, Volume)                       \
    X(CentreHighPassDance, 451, 1, Index)                           \
    X(CentreLowPassDance, 452, 1, Index)                            \
    X(CentreFilterFlagsDance, 453, 1, FilterFlags)                  \
    X(CentrePeqBandsDance, 454, 18, PeqBands)                       \
    X(CentreGeqGainsDance, 472, 6, GeqGains)                        \
    X(Reserved478, 478, 1, Reserved)                                \
    X(MicEqOptimisation, 479, 1, Index)                             \
    X(MusicEqOptimisation, 480, 1, Index)                           \
    X(Reserved481, 481, 29, Reserved)                               \
    X(ValidityMarkA, 510, 1, ValidityMark)                          \
    X(ValidityMarkB, 511, 1, ValidityMark)

namespace ProgramImageLayout {

constexpr int ImageSize = 512;
constexpr int ChunkSize = 64;
constexpr int ChunkCount = ImageSize / ChunkSize;
constexpr std::uint8_t ValidityMarkAValue = 0xA5;
constexpr std::uint8_t ValidityMarkBValue = 0x5A;
constexpr std::uint8_t UsedFlagValue = 1;
constexpr int PeqBandSize = 6;
constexpr int GeqGainSize = 2;

// Bits of an output's filter flags byte; bits 1 to 6 are carried unchanged.
constexpr std::uint8_t EqBypassBit = 0x01; // all bands of the output bypassed
constexpr std::uint8_t GraphicEqBit = 0x80; // 1 graphic EQ, 0 parametric EQ

// How a field's value v is read. The pages and the report convert; the
// image itself never limits or corrects a value.
enum class Encoding : std::uint8_t {
    Reserved,            // not interpreted, carried unchanged
    UsedFlag,            // 1 = the stored program holds data
    ValidityMark,        // 0xA5 at byte 510, 0x5A at byte 511
    Volume,              // 0 mute, else v * 0.5 - 30.5 dB
    MicVolume,           // 0 mute, else v * 0.5 - 25.5 dB
    SubVolume,           // 0 mute, else v * 0.5 - 20.5 dB
    Delay,               // v / 10 ms
    Phase,               // 0 is 0 degrees, anything else 180
    Switch,              // 0 off, anything else on
    Percent,             // v %
    Level,               // 0 off, else the level
    Index,               // a position in the owning control's list
    MicHighPass,         // 20 + 5v Hz
    EchoTime,            // 5v + 100 ms
    ReverbPreDelay,      // 10v ms
    ReverbTime,          // (v + 5) / 10 s
    Balance,             // 0..40, 20 is both sides at 100 %
    CompressorThreshold, // v * 0.5 - 20 dBu
    CompressorRatio,     // 0..6 = 2:1 .. 128:1
    FrequencyStep,       // 16-bit step of the frequency table
    FilterFlags,         // bit 0 EQ bypass, bit 7 graphic EQ
    PeqBands,            // 6-byte bands, see PeqBandBytes
    GeqGains,            // 16-bit gains, 0.1 dB steps, 150 = 0 dB
};

// Field identifiers, in image order.
enum class Field : std::uint8_t {
#define VD_FIELD_ENUM(name, offset, size, encoding) name,
    VD_PROGRAM_IMAGE_FIELDS(VD_FIELD_ENUM)
#undef VD_FIELD_ENUM
    Count
};
constexpr int FieldCount = int(Field::Count);

struct FieldInfo
{
    Field field;
    const char *name;
    std::uint16_t offset;
    std::uint16_t size;
    Encoding encoding;
};

inline constexpr FieldInfo Fields[FieldCount] = {
#define VD_FIELD_INFO(name, offset, size, encoding) \
    {Field::name, #name, offset, size, Encoding::encoding},
    VD_PROGRAM_IMAGE_FIELDS(VD_FIELD_INFO)
#undef VD_FIELD_INFO
};

constexpr bool isValidField(Field f)
{
    return int(f) < FieldCount;
}

// Callers pass enum values; an out-of-range value (a cast gone wrong)
// resolves to the last field rather than reading past the table.
constexpr const FieldInfo &info(Field f)
{
    return Fields[isValidField(f) ? int(f) : FieldCount - 1];
}
constexpr int offsetOf(Field f) { return info(f).offset; }
constexpr int sizeOf(Field f) { return info(f).size; }

// The two sets of the sub, the centre and the main output. Which one is live
// follows the unit's setup byte 14: 0 sing, any other value dance.
enum class ProgramSet : std::uint8_t { Sing = 0, Dance = 1 };

// The set setup byte 14 names. Read one way on every page and on the mode
// strip: the setup page keeps a volume there, so any level is the dance set.
constexpr ProgramSet setNamedBy(int danceByte)
{
    return danceByte != 0 ? ProgramSet::Dance : ProgramSet::Sing;
}

// Fields that exist once per set, named without the set.
#define VD_PROGRAM_IMAGE_SET_FIELDS(X) \
    X(MainVolume)                      \
    X(MainMusicVolume)                 \
    X(MainDirectVolume)                \
    X(MainEffectVolume)                \
    X(MainBalance)                     \
    X(MainFilterFlags)                 \
    X(MainPeqBands)                    \
    X(MainGeqGains)                    \
    X(SubVolume)                       \
    X(SubPhase)                        \
    X(SubDirectVolume)                 \
    X(SubMusicVolume)                  \
    X(SubHighPassFreq)                 \
    X(SubLowPassFreq)                  \
    X(SubHighPassSlope)                \
    X(SubLowPassSlope)                 \
    X(SubFilterFlags)                  \
    X(SubPeqBands)                     \
    X(SubGeqGains)                     \
    X(CentreVolume)                    \
    X(CentreDirectVolume)              \
    X(CentreEffectVolume)              \
    X(CentreMusicVolume)               \
    X(CentreHighPass)                  \
    X(CentreLowPass)                   \
    X(CentreFilterFlags)               \
    X(CentrePeqBands)                  \
    X(CentreGeqGains)

enum class SetField : std::uint8_t {
#define VD_SET_FIELD_ENUM(name) name,
    VD_PROGRAM_IMAGE_SET_FIELDS(VD_SET_FIELD_ENUM)
#undef VD_SET_FIELD_ENUM
    Count
};
constexpr int SetFieldCount = int(SetField::Count);

struct SetFieldPair
{
    SetField field;
    Field sing;
    Field dance;
};

inline constexpr SetFieldPair SetFieldPairs[SetFieldCount] = {
#define VD_SET_FIELD_PAIR(name) {SetField::name, Field::name##Sing, Field::name##Dance},
    VD_PROGRAM_IMAGE_SET_FIELDS(VD_SET_FIELD_PAIR)
#undef VD_SET_FIELD_PAIR
};

constexpr bool isValidSetField(SetField f)
{
    return int(f) < SetFieldCount;
}

// The image field of a paired value in the given set.
constexpr Field fieldOf(SetField f, ProgramSet set)
{
    const SetFieldPair &pair = SetFieldPairs[isValidSetField(f) ? int(f) : 0];
    return set == ProgramSet::Dance ? pair.dance : pair.sing;
}

// An output's filter block: its flags byte, PEQ bands and GEQ gains.
// The microphone, music and surround outputs have one block that serves
// both sets; the others have one per set.
struct FilterBlockFields
{
    Field flags;
    Field peqBands;
    Field geqGains;
};

inline constexpr FilterBlockFields FilterBlocks[ChannelIndex::Count][2] = {
    {{Field::MicFilterFlags, Field::MicPeqBands, Field::MicGeqGains},
     {Field::MicFilterFlags, Field::MicPeqBands, Field::MicGeqGains}},
    {{Field::MusicFilterFlags, Field::MusicPeqBands, Field::MusicGeqGains},
     {Field::MusicFilterFlags, Field::MusicPeqBands, Field::MusicGeqGains}},
    {{Field::SubFilterFlagsSing, Field::SubPeqBandsSing, Field::SubGeqGainsSing},
     {Field::SubFilterFlagsDance, Field::SubPeqBandsDance, Field::SubGeqGainsDance}},
    {{Field::CentreFilterFlagsSing, Field::CentrePeqBandsSing, Field::CentreGeqGainsSing},
     {Field::CentreFilterFlagsDance, Field::CentrePeqBandsDance, Field::CentreGeqGainsDance}},
    {{Field::SurroundFilterFlags, Field::SurroundPeqBands, Field::SurroundGeqGains},
     {Field::SurroundFilterFlags, Field::SurroundPeqBands, Field::SurroundGeqGains}},
    {{Field::MainFilterFlagsSing, Field::MainPeqBandsSing, Field::MainGeqGainsSing},
     {Field::MainFilterFlagsDance, Field::MainPeqBandsDance, Field::MainGeqGainsDance}},
};

// Compile-time proof that the list above is a complete, ordered,
// non-overlapping map of the image and that the derived tables agree.
namespace detail {
constexpr bool fieldsTileImage()
{
    int next = 0;
    for (int i = 0; i < FieldCount; ++i) {
        if (int(Fields[i].field) != i || Fields[i].offset != next || Fields[i].size == 0)
            return false;
        next += Fields[i].size;
    }
    return next == ImageSize;
}

constexpr bool pairsMatch()
{
    for (int i = 0; i < SetFieldCount; ++i) {
        const SetFieldPair &p = SetFieldPairs[i];
        if (int(p.field) != i || sizeOf(p.sing) != sizeOf(p.dance)
            || info(p.sing).encoding != info(p.dance).encoding || offsetOf(p.sing) >= offsetOf(p.dance))
            return false;
    }
    return true;
}

constexpr bool filterBlocksMatch()
{
    for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
        for (int s = 0; s < 2; ++s) {
            const FilterBlockFields &b = FilterBlocks[ch][s];
            if (info(b.flags).encoding != Encoding::FilterFlags
                || info(b.peqBands).encoding != Encoding::PeqBands
                || info(b.geqGains).encoding != Encoding::GeqGains
                || sizeOf(b.peqBands) % PeqBandSize != 0
                || sizeOf(b.peqBands) / PeqBandSize != sizeOf(b.geqGains) / GeqGainSize
                || sizeOf(b.geqGains) % GeqGainSize != 0
                // the flags, the bands and the gains follow one another
                || offsetOf(b.peqBands) != offsetOf(b.flags) + 1
                || offsetOf(b.geqGains) != offsetOf(b.peqBands) + sizeOf(b.peqBands))
                return false;
        }
        if (!ChannelIndex::hasDanceRecord(ch) && FilterBlocks[ch][0].flags != FilterBlocks[ch][1].flags)
            return false;
        if (ChannelIndex::hasDanceRecord(ch) && FilterBlocks[ch][0].flags == FilterBlocks[ch][1].flags)
            return false;
    }
    return true;
}
}

static_assert(detail::fieldsTileImage(), "program image fields must tile the 512 bytes in order");
static_assert(detail::pairsMatch(), "sing and dance fields must pair up");
static_assert(detail::filterBlocksMatch(), "output filter blocks must be flags, bands, gains");
static_assert(ImageSize % ChunkSize == 0);

// PEQ (and GEQ) bands that an output's filter block holds; 0 for a channel
// number that names no output.
constexpr int filterBandCount(int ch)
{
    return ChannelIndex::isValid(ch) ? sizeOf(FilterBlocks[ch][0].peqBands) / PeqBandSize : 0;
}

namespace detail {
constexpr bool bandCountsMatch()
{
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        if (filterBandCount(ch) != BandCountTable[ch])
            return false;
    return true;
}
}
static_assert(detail::bandCountsMatch(), "each filter block holds the output's bands");

}
