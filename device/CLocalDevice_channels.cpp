// The output channel records: settings, filters, PEQ and GEQ bands, EQ
// switches, the packed band forms and the gain limits.
#include "CLocalDevice.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "ParameterLimits.h"
#include "RefreshCode.h"

#include <QMutexLocker>

#include <algorithm>
#include <mutex>

namespace PL = ParameterLimits;

namespace {
// The shelf and cut limits are frequency steps, not hertz. limitForType() picks the sub's own
// limits for the sub and the numeric ones for other outputs.
constexpr int LowShelfMax = 382;
constexpr int SubLowShelfMax = PL::KiloHertzStep;
constexpr int HighShelfMin = 65;
constexpr int SubHighShelfMin = PL::KiloHertzStep;
// A band that becomes a high cut starts at HighCutStep (382), and later frequency edits can lower
// it as far as HighCutMin (367).
constexpr int HighCutMin = 367;
constexpr int HighCutStep = 382;
constexpr int SubQuietHighPassMax = PL::KiloHertzStep;

// The values are the type bytes held in peqType and in packed bands, so they must not be
// renumbered. HighCut must stay the highest, because storePackedBand() takes a larger byte as
// peaking.
enum BandType { Peaking = 0, LowShelf = 1, HighShelf = 2, HighCut = 3 };

// Stores a packed band: frequency step in the low and gain in the high half
// of freqGain, Q step in the low byte of qType and the type byte above it.
// With typeBits the type is bits 0 to 3 and the bypass bit 4 of that byte;
// without, a type byte above 3 means peaking and bypass is cleared.
void storePackedBand(OutputChannelRecord &rec, int band, int freqGain, int qType, bool typeBits)
{
    // With freqGain 0x01F40064, the low half gives step 100 and the high half gives gain 500, both
    // before clamping.
    rec.peqFreq[band] = PL::clampFrequency(freqGain & 0xFFFF);
    // The mask after the shift removes the copied sign bits of a negative freqGain, so the gain
    // reaches the clamp as 0 to 65535.
    rec.peqGain[band] = PL::clampGain((freqGain >> 16) & 0xFFFF);
    rec.peqQ[band] = std::uint8_t(PL::clampQ(qType & 0xFF));
    // With qType 0x1305 the Q is 5 before clamping and the type byte is 0x13. With typeBits that
    // means type 3 with bypass on; without them 19 is above HighCut, so the band becomes peaking
    // with bypass off.
    const int typeByte = (qType >> 8) & 0xFF;
    if (typeBits) {
        rec.peqType[band] = std::uint8_t(typeByte & PeqBandBytes::TypeMask);
        rec.peqBypass[band] = (typeByte & PeqBandBytes::BypassBit) ? 1 : 0;
    } else {
        rec.peqType[band] = std::uint8_t(typeByte > HighCut ? Peaking : typeByte);
        rec.peqBypass[band] = 0;
    }
}
}

// Chooses the record behind nearly every per-channel operation. The pointer leads into the member
// arrays and the choice depends on the dance mode byte, so look it up and use it under the same
// lock. An invalid channel gives null, which callers must test.
OutputChannelRecord *CLocalDevice::record(int ch, Record which)
{
    if (!ChannelIndex::isValid(ch))
        return nullptr;
    // Record::Normal skips this test, so it reaches the first set even in dance mode. Outputs
    // without a dance record fall through to the first set too.
    if (which == Record::Selected && ChannelIndex::hasDanceRecord(ch) && danceActive())
        return &m_altRecords[ch];
    return &m_records[ch];
}

// The result only says whether a partner was written. False covers an invalid channel as well as a
// successful write with link mode off, so it can't serve as a failure flag.
template <typename Write>
bool CLocalDevice::writeRecords(int ch, Record which, bool mirrored, Write write)
{
    OutputChannelRecord *rec = record(ch, which);
    if (!rec)
        return false;
    write(*rec);
    if (!mirrored || !m_flags.linkMode)
        return false;
    // The partner's record is looked up afresh with the same kind, so a partner without a dance
    // record is written in its normal one. A partner index that isn't valid gives null and leaves
    // just the first write.
    OutputChannelRecord *partner = record(linkedChannel(ch), which);
    if (!partner)
        return false;
    write(*partner);
    return true;
}

void CLocalDevice::setByteSetting(int ch, ByteField field, unsigned char v, Record which, bool mirrored)
{
    writeRecords(ch, which, mirrored, [=](OutputChannelRecord &r) { r.*field = v; });
}

unsigned char CLocalDevice::byteSetting(int ch, ByteField field, Record which)
{
    // An invalid channel reads as 0, which a caller can't tell from a stored 0.
    const OutputChannelRecord *rec = record(ch, which);
    return rec ? rec->*field : 0;
}

// Settings A to I and the level: kept, stored in local programs and mirrored,
// but not shown by any page.
#define VD_BYTE_SETTING(setter, getter, member, which, mirrored)               \
    void CLocalDevice::setter(int ch, unsigned char v)                         \
    {                                                                          \
        std::lock_guard lock(m_mutex);                                           \
        setByteSetting(ch, &OutputChannelRecord::member, v, which, mirrored);  \
    }                                                                          \
    unsigned char CLocalDevice::getter(int ch)                                 \
    {                                                                          \
        std::lock_guard lock(m_mutex);                                           \
        return byteSetting(ch, &OutputChannelRecord::member, which);           \
    }
// Settings A to F stay in the normal record whatever the dance mode; the level, G and H follow it.
// The last argument decides mirroring: F and G stay on the channel written, the others are copied
// to the partner in link mode. Setter and getter share the record kind, so a value reads back from
// where it was written.
VD_BYTE_SETTING(setOutChSettingA, outChSettingA, settingA, Record::Normal, true)
VD_BYTE_SETTING(setOutChSettingB, outChSettingB, settingB, Record::Normal, true)
VD_BYTE_SETTING(setOutChSettingC, outChSettingC, settingC, Record::Normal, true)
VD_BYTE_SETTING(setOutChSettingD, outChSettingD, settingD, Record::Normal, true)
VD_BYTE_SETTING(setOutChSettingE, outChSettingE, settingE, Record::Normal, true)
VD_BYTE_SETTING(setOutChSettingF, outChSettingF, settingF, Record::Normal, false)
VD_BYTE_SETTING(setOutChLevel, outChLevel, level, Record::Selected, true)
VD_BYTE_SETTING(setOutChSettingG, outChSettingG, settingG, Record::Selected, false)
VD_BYTE_SETTING(setOutChSettingH, outChSettingH, settingH, Record::Selected, true)
#undef VD_BYTE_SETTING

void CLocalDevice::setOutChSettingI(int ch, std::uint32_t v)
{
    // Written out by hand because the value has 32 bits and the macro's accessors would cut it to
    // one byte.
    std::lock_guard lock(m_mutex);
    writeRecords(ch, Record::Selected, true, [=](OutputChannelRecord &r) { r.settingI = v; });
}

std::uint32_t CLocalDevice::outChSettingI(int ch)
{
    std::lock_guard lock(m_mutex);
    const OutputChannelRecord *rec = record(ch, Record::Selected);
    return rec ? rec->settingI : 0;
}

// Filters.
bool CLocalDevice::setFilterField(int ch, IntField field, int value)
{
    // Filter values don't pass through writeRecords(), so link mode leaves the partner's filters
    // as they are. False means an invalid channel, where nothing was stored.
    OutputChannelRecord *rec = record(ch, Record::Selected);
    if (!rec)
        return false;
    rec->*field = value;
    return true;
}

int CLocalDevice::filterField(int ch, IntField field)
{
    const OutputChannelRecord *rec = record(ch, Record::Selected);
    return rec ? rec->*field : 0;
}

// Stores one filter value and, when it was stored, tells the listeners once
// the lock is released; a slope change also changes the drawn curve.
void CLocalDevice::storeFilter(int ch, IntField field, int value, int code, bool curveChanged)
{
    // Declared outside the block so that the result outlives the lock. The mutex is recursive:
    // leaving the block drops one level only, and a caller that already holds modelLock() would
    // still hold it during the refresh.
    bool stored;
    {
        std::lock_guard lock(m_mutex);
        stored = setFilterField(ch, field, value);
    }
    if (!stored)
        return;
    refresh(code, ch);
    if (curveChanged)
        refresh(RefreshCode::CurveData, ch);
}

bool CLocalDevice::setHighPassFreq(int ch, int step)
{
    // The result is true even for an invalid channel; in that case nothing is stored and no
    // refresh is raised.
    storeFilter(ch, &OutputChannelRecord::highPassFreq, PL::clampFrequency(step), RefreshCode::HighPassFreq, false);
    return true;
}

bool CLocalDevice::setHighPassType(int ch, int type)
{
    // Only the low byte of the type is kept, so 0x108 is stored as 8.
    storeFilter(ch, &OutputChannelRecord::highPassType, type & 0xFF, RefreshCode::HighPassType, true);
    return true;
}

bool CLocalDevice::setLowPassFreq(int ch, int step)
{
    storeFilter(ch, &OutputChannelRecord::lowPassFreq, PL::clampFrequency(step), RefreshCode::LowPassFreq, false);
    return true;
}

bool CLocalDevice::setLowPassType(int ch, int type)
{
    storeFilter(ch, &OutputChannelRecord::lowPassType, type & 0xFF, RefreshCode::LowPassType, true);
    return true;
}

void CLocalDevice::setHighPassFreqQuiet(int ch, int step)
{
    // Clamped to the general range first, then capped again for the sub. setHighPassFreq() has no
    // such cap, so the two setters can store different steps for the same input.
    int limited = PL::clampFrequency(step);
    if (ch == ChannelIndex::Sub)
        limited = std::min(limited, SubQuietHighPassMax);
    std::lock_guard lock(m_mutex);
    setFilterField(ch, &OutputChannelRecord::highPassFreq, limited);
}

void CLocalDevice::setHighPassTypeQuiet(int ch, int type)
{
    std::lock_guard lock(m_mutex);
    setFilterField(ch, &OutputChannelRecord::highPassType, type & 0xFF);
}

void CLocalDevice::setLowPassFreqLocal(int ch, int step)
{
    // Goes through the normal setter, so listeners get the LowPassFreq refresh here too.
    setLowPassFreq(ch, step);
}

void CLocalDevice::setLowPassTypeLocal(int ch, int type)
{
    // Differs from setLowPassType() only in leaving out the CurveData refresh.
    storeFilter(ch, &OutputChannelRecord::lowPassType, type & 0xFF, RefreshCode::LowPassType, false);
}

int CLocalDevice::highPassFreq(int ch)
{
    std::lock_guard lock(m_mutex);
    return filterField(ch, &OutputChannelRecord::highPassFreq);
}

int CLocalDevice::lowPassFreq(int ch)
{
    std::lock_guard lock(m_mutex);
    return filterField(ch, &OutputChannelRecord::lowPassFreq);
}

// Only the sub has selectable slopes; every other output reports the fixed
// types of its filters.
int CLocalDevice::highPassType(int ch)
{
    // Without this check an invalid channel would report the fixed type 1. lowPassType() needs
    // none, since its fixed type and its result for an invalid channel are both 0.
    if (!ChannelIndex::isValid(ch))
        return 0;
    std::lock_guard lock(m_mutex);
    // The setters still store a type for the other outputs, but it isn't reported: after
    // resetOutputChannel() a main output holds 8 and this returns 1.
    return ch == ChannelIndex::Sub ? filterField(ch, &OutputChannelRecord::highPassType) : 1;
}

int CLocalDevice::lowPassType(int ch)
{
    std::lock_guard lock(m_mutex);
    return ch == ChannelIndex::Sub ? filterField(ch, &OutputChannelRecord::lowPassType) : 0;
}

// PEQ and GEQ bands.
int CLocalDevice::limitForType(int ch, int type, int step) const
{
    // Bounds a step by the band's type after the general clamp. If the clamp leaves 40, a high
    // shelf outside the sub is raised to 65; if it leaves 300, a high cut on any output is raised
    // to 367.
    const bool sub = ch == ChannelIndex::Sub;
    const int s = PL::clampFrequency(step);
    switch (type) {
    case LowShelf:
        return std::min(s, sub ? SubLowShelfMax : LowShelfMax);
    case HighShelf:
        return std::max(s, sub ? SubHighShelfMin : HighShelfMin);
    case HighCut:
        return std::max(s, HighCutMin);
    // Peaking bands, and type bytes without a case here, get the general clamp alone.
    default:
        return s;
    }
}

// Lowers the microphone and music gains to the limits in the setup block. It overwrites the stored
// gains, so raising a limit later doesn't bring back what was cut. Gains below the limit are left
// alone.
void CLocalDevice::applyGainLimits()
{
    struct Limit { int ch; int setupByte; };
    static constexpr Limit Limits[] = {
        {ChannelIndex::Microphone, MicGainLimitByte},
        {ChannelIndex::Music, MusicGainLimitByte},
    };
    for (const Limit &l : Limits) {
        // The setup byte is an offset: a byte of 20 allows gains up to GainLimitBase + 20.
        const int limit = m_setup[l.setupByte] + PL::GainLimitBase;
        // The first set is enough here, because only the sub, centre and main outputs use a dance
        // record.
        OutputChannelRecord &rec = m_records[l.ch];
        for (int b = 0; b < bandCount(l.ch); ++b) {
            rec.peqGain[b] = std::min(rec.peqGain[b], limit);
            rec.geqGain[b] = std::min(rec.geqGain[b], limit);
        }
    }
}

bool CLocalDevice::setPeqFreq(int ch, int band, int step)
{
    if (!OutputChannelRecord::isValidBand(band))
        return true;
    std::lock_guard lock(m_mutex);
    // The limit comes from the type already stored, so a caller changing both must set the type
    // first.
    if (OutputChannelRecord *rec = record(ch, Record::Selected))
        rec->peqFreq[band] = limitForType(ch, rec->peqType[band], step);
    return true;
}

bool CLocalDevice::storePeqGain(int ch, int band, int gain, unsigned char geq)
{
    // Only a geq of exactly 1 selects the GEQ gain; other values select the PEQ gain. False means
    // a bad band or channel and nothing stored.
    if (!OutputChannelRecord::isValidBand(band))
        return false;
    OutputChannelRecord *rec = record(ch, Record::Selected);
    if (!rec)
        return false;
    (geq == 1 ? rec->geqGain : rec->peqGain)[band] = PL::clampGain(gain);
    // Runs after the store so that a new gain above the limit is cut before the lock is released.
    applyGainLimits();
    return true;
}

bool CLocalDevice::storeGeqGain(int ch, int band, int gain)
{
    if (!OutputChannelRecord::isValidBand(band))
        return false;
    OutputChannelRecord *rec = record(ch, Record::Selected);
    if (!rec)
        return false;
    rec->geqGain[band] = PL::clampGain(gain);
    // The limits act on the first set alone, so after a write to a dance record there is nothing
    // to cut.
    if (rec == &m_records[ch])
        applyGainLimits();
    return true;
}

bool CLocalDevice::setPeqGain(int ch, int band, int gain, unsigned char geq)
{
    std::lock_guard lock(m_mutex);
    // The result is dropped: callers get true for a bad band or channel as well, and no refresh is
    // raised.
    storePeqGain(ch, band, gain, geq);
    return true;
}

void CLocalDevice::setPeqGainLocal(int ch, int band, int gain, unsigned char geq)
{
    std::lock_guard lock(m_mutex);
    storePeqGain(ch, band, gain, geq);
}

void CLocalDevice::setGeqGainLocal(int ch, int band, int gain)
{
    std::lock_guard lock(m_mutex);
    storeGeqGain(ch, band, gain);
}

bool CLocalDevice::setGeqGain(int ch, int band, int gain)
{
    std::lock_guard lock(m_mutex);
    storeGeqGain(ch, band, gain);
    return true;
}

void CLocalDevice::setGeqGainNotify(int ch, int band, int gain)
{
    bool stored;
    {
        std::lock_guard lock(m_mutex);
        stored = storeGeqGain(ch, band, gain);
    }
    // Raised only when a gain was stored. The refresh carries no channel or band, as both
    // arguments stay at 0.
    if (stored)
        refresh(RefreshCode::BandData);
}

bool CLocalDevice::setPeqQ(int ch, int band, unsigned char q)
{
    if (!OutputChannelRecord::isValidBand(band))
        return true;
    bool partnerWritten;
    {
        std::lock_guard lock(m_mutex);
        const std::uint8_t limited = std::uint8_t(PL::clampQ(q));
        // Q is the one band value here that link mode copies to the partner; frequency, gain, type
        // and bypass are written to the given channel alone.
        partnerWritten = writeRecords(ch, Record::Selected, true,
                                      [=](OutputChannelRecord &r) { r.peqQ[band] = limited; });
    }
    // The partner's panel is not the one being edited: tell it.
    if (partnerWritten)
        refresh(RefreshCode::BandData);
    return true;
}

bool CLocalDevice::setPeqType(int ch, int band, unsigned char type)
{
    if (!OutputChannelRecord::isValidBand(band))
        return true;
    {
        std::lock_guard lock(m_mutex);
        OutputChannelRecord *rec = record(ch, Record::Selected);
        if (!rec)
            return true;
        // The byte is stored unchecked. A type without a case below keeps the band's frequency and
        // gain.
        rec->peqType[band] = type;
        // A reference, so the changes below go straight into the record.
        int &freq = rec->peqFreq[band];
        switch (type) {
        case Peaking:
            rec->peqGain[band] = PL::UnityGain;
            break;
        case LowShelf:
            rec->peqGain[band] = PL::UnityGain;
            // Changing type uses KiloHertzStep as the bound for every output, while later edits
            // through limitForType() use 382 and 65 outside the sub.
            freq = std::min(freq, PL::KiloHertzStep);
            break;
        case HighShelf:
            rec->peqGain[band] = PL::UnityGain;
            freq = std::max(freq, PL::KiloHertzStep);
            break;
        case HighCut:
            // The old frequency is dropped whatever it was, and unlike the other three types the
            // gain is kept.
            freq = HighCutStep;
            break;
        default:
            break;
        }
    }
    refresh(RefreshCode::BandData);
    return true;
}

bool CLocalDevice::setPeqBypass(int ch, int band, unsigned char on)
{
    if (!OutputChannelRecord::isValidBand(band))
        return true;
    std::lock_guard lock(m_mutex);
    if (OutputChannelRecord *rec = record(ch, Record::Selected))
        rec->peqBypass[band] = on;
    return true;
}

void CLocalDevice::setPeqBand(int ch, int band, int step, int gain, unsigned char q)
{
    if (!OutputChannelRecord::isValidBand(band))
        return;
    std::lock_guard lock(m_mutex);
    OutputChannelRecord *rec = record(ch, Record::Selected);
    if (!rec)
        return;
    // The band's stored type decides the limit; type and bypass are not changed by this call.
    rec->peqFreq[band] = limitForType(ch, rec->peqType[band], step);
    rec->peqGain[band] = gain;
    rec->peqQ[band] = std::uint8_t(PL::clampQ(q));
    applyGainLimits();
}

// The band is checked before the lock because the check reads no shared data. A bad band or
// channel reads as 0, and the cast narrows the result to the getter's type.
#define VD_BAND_GETTER(type, name, member)                                   \
    type CLocalDevice::name(int ch, int band)                                \
    {                                                                        \
        if (!OutputChannelRecord::isValidBand(band))                         \
            return 0;                                                        \
        std::lock_guard lock(m_mutex);                                         \
        const OutputChannelRecord *rec = record(ch, Record::Selected);       \
        return rec ? static_cast<type>(rec->member[band]) : static_cast<type>(0); \
    }
VD_BAND_GETTER(int, peqFreq, peqFreq)
VD_BAND_GETTER(int, peqGain, peqGain)
VD_BAND_GETTER(unsigned char, peqQ, peqQ)
VD_BAND_GETTER(unsigned char, peqType, peqType)
VD_BAND_GETTER(unsigned char, peqBypass, peqBypass)
VD_BAND_GETTER(int, geqGain, geqGain)
#undef VD_BAND_GETTER

// EQ switches.
unsigned char CLocalDevice::eqMode(int ch)
{
    std::lock_guard lock(m_mutex);
    // Mode and bypass are kept separately for the normal and dance sets, so the answer can change
    // when dance mode is switched.
    return byteSetting(ch, &OutputChannelRecord::eqMode, Record::Selected);
}

void CLocalDevice::setEqMode(int ch, unsigned char mode)
{
    std::lock_guard lock(m_mutex);
    setByteSetting(ch, &OutputChannelRecord::eqMode, mode, Record::Selected, false);
}

unsigned char CLocalDevice::eqBypass(int ch)
{
    std::lock_guard lock(m_mutex);
    return byteSetting(ch, &OutputChannelRecord::eqBypass, Record::Selected);
}

void CLocalDevice::setEqBypass(int ch, unsigned char on)
{
    std::lock_guard lock(m_mutex);
    setByteSetting(ch, &OutputChannelRecord::eqBypass, on, Record::Selected, false);
}

int CLocalDevice::setEqSwitch(int kind, int ch, unsigned char on)
{
    // The array index is the kind: 0 is the bypass and 1 the mode. Reordering the entries would
    // swap the two.
    static constexpr ByteField Switches[] = {&OutputChannelRecord::eqBypass, &OutputChannelRecord::eqMode};
    if (kind < 0 || kind > 1)
        return 0;
    std::lock_guard lock(m_mutex);
    // Writes the normal record even in dance mode, unlike setEqMode() and setEqBypass(), which
    // follow it.
    setByteSetting(ch, Switches[kind], on, Record::Normal, false);
    return 0;
}

// Packed bands.
bool CLocalDevice::setPeqBandPacked(int ch, int band, int freqGain, int qType)
{
    if (!OutputChannelRecord::isValidBand(band))
        return true;
    std::lock_guard lock(m_mutex);
    // Uses the plain type form, so bypass is cleared: qType 0x0205 gives a high shelf with Q 5
    // before clamping.
    if (OutputChannelRecord *rec = record(ch, Record::Selected))
        storePackedBand(*rec, band, freqGain, qType, false);
    return true;
}

void CLocalDevice::setPeqBandPackedBypass(int ch, int band, int freqGain, int qType)
{
    if (!OutputChannelRecord::isValidBand(band))
        return;
    {
        std::lock_guard lock(m_mutex);
        OutputChannelRecord *rec = record(ch, Record::Selected);
        // Returning here releases the lock and skips the refresh, so listeners hear only of bands
        // that were stored.
        if (!rec)
            return;
        storePackedBand(*rec, band, freqGain, qType, true);
        if (rec == &m_records[ch])
            applyGainLimits();
    }
    refresh(RefreshCode::BandData);
}

void CLocalDevice::setPeqBandBothSets(int ch, int band, int freqGain, int qType,
                                      int freqGainAlt, int qTypeAlt)
{
    // The channel is checked here because both arrays are indexed directly, without record() and
    // its null result.
    if (!ChannelIndex::isValid(ch) || !OutputChannelRecord::isValidBand(band))
        return;
    {
        // Both sets are written under one lock, so a reader can't find one set new and the other
        // old. Dance mode plays no part in the choice.
        std::lock_guard lock(m_mutex);
        storePackedBand(m_records[ch], band, freqGain, qType, true);
        storePackedBand(m_altRecords[ch], band, freqGainAlt, qTypeAlt, true);
        applyGainLimits();
    }
    refresh(RefreshCode::BandData);
}

PeqBandBytes CLocalDevice::peqBandRecord(int ch, int band)
{
    if (!OutputChannelRecord::isValidBand(band))
        return {};
    std::lock_guard lock(m_mutex);
    const OutputChannelRecord *rec = record(ch, Record::Selected);
    if (!rec)
        return {};
    // The five values are read under one lock, so the packed bytes describe a single state of the
    // band. A bad band or channel gives an empty, value-initialised record instead.
    return PeqBandBytes::make(rec->peqFreq[band], rec->peqGain[band], rec->peqQ[band],
                              rec->peqType[band], rec->peqBypass[band] != 0);
}

// Resets.
void CLocalDevice::resetBands(int ch, OutputChannelRecord &rec)
{
    // Resets the channel's own number of bands and leaves later array entries alone. The channel
    // must already be valid, since it indexes the default tables; resetPeq() ensures this through
    // record().
    for (int b = 0; b < bandCount(ch); ++b) {
        rec.peqGain[b] = PL::UnityGain;
        rec.geqGain[b] = PL::UnityGain;
        rec.peqBypass[b] = 0;
        rec.peqFreq[b] = BandFreqDefaults::Steps[ch][b];
        rec.peqQ[b] = std::uint8_t(BandFreqDefaults::QSteps[ch]);
        rec.peqType[b] = Peaking;
    }
}

void CLocalDevice::resetPeq(int ch)
{
    {
        std::lock_guard lock(m_mutex);
        OutputChannelRecord *rec = record(ch, Record::Selected);
        if (!rec)
            return;
        // Only the set in use is reset: in dance mode a main output's normal bands keep their
        // values.
        resetBands(ch, *rec);
    }
    refresh(RefreshCode::CurrentChannel, ch);
}

void CLocalDevice::resetOutputChannel(int ch)
{
    if (!ChannelIndex::isValid(ch))
        return;
    const bool centre = ch == ChannelIndex::Centre;
    std::lock_guard lock(m_mutex);
    // Both sets are reset whatever the dance mode. GEQ gains, eqMode and settingF are not touched,
    // and no refresh is raised.
    for (OutputChannelRecord *rec : {&m_records[ch], &m_altRecords[ch]}) {
        rec->level = 80;
        rec->settingG = 0;
        rec->settingH = 0;
        rec->settingI = 0;
        // The centre starts with high pass step 0 and type 19, the other outputs with step 35 and
        // type 8.
        rec->highPassFreq = centre ? 0 : 35;
        rec->highPassType = centre ? 19 : 8;
        rec->lowPassFreq = PL::MaxFrequencyStep;
        rec->lowPassType = 7;
        rec->eqBypass = 0;
        // Covers a fixed number of bands with one common frequency and Q, whereas resetBands()
        // uses the channel's band count and its default tables. The two resets therefore leave
        // different bands behind.
        for (int b = 0; b < OutputChannelRecord::ResetBands; ++b) {
            rec->peqFreq[b] = PL::KiloHertzStep;
            rec->peqGain[b] = PL::UnityGain;
            rec->peqQ[b] = 10;
            rec->peqType[b] = Peaking;
            rec->peqBypass[b] = 0;
        }
        rec->settingA = 30;
        rec->settingB = 11;
        rec->settingC = 0;
        rec->settingD = 11;
        rec->settingE = 0;
    }
}
