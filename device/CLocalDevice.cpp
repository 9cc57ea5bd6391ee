/*
 * Keeps the unit's state in memory: flags, setup and auxiliary bytes, tables, the status record
 * and counters, guarded by m_mutex. A change reaches the listeners in one of two ways: a broadcast
 * made after the lock is released, or a raised tick demand that the next tick answers; many
 * setters do neither and change the value silently. Operations that would send to a unit do
 * nothing and answer 0. An index out of range is ignored by some methods and clamped by others, so
 * look at the method before relying on either.
 */
#include "CLocalDevice.h"

#include "RefreshCode.h"

#include <QMutexLocker>

#include <cstring>
#include <mutex>

namespace {
constexpr std::uint8_t Space = 0x20;
constexpr int DirectoryBlankEntries = 40;
constexpr int DirectoryBlankBytes = 20;
constexpr int MiscDefault = 60;

// Stores 1 for a positive value, else the value's low byte.
std::uint8_t positiveAsOne(int v)
{
    // So 7 is stored as 1, 0 as 0 and -1 as 255.
    return v > 0 ? 1 : std::uint8_t(v & 0xFF);
}
}

CLocalDevice::CLocalDevice()
{
    std::memset(m_programName, Space, sizeof m_programName);
    m_misc[0] = 0;
    // The broadcasts at the end of the reset reach nobody here, as no listener can have registered
    // yet.
    resetDefaults();
    std::memset(m_programCopies, Space, sizeof m_programCopies);
    // Starts at 1 so that byte 0 keeps the zero set above.
    for (int i = 1; i < MiscCount; ++i)
        m_misc[i] = MiscDefault;
    // Only the first 20 bytes of entries 0 to 39 are filled with spaces.
    for (int e = 0; e < DirectoryBlankEntries; ++e)
        std::memset(m_directory[e], Space, DirectoryBlankBytes);
}

CLocalDevice::~CLocalDevice() = default;

void CLocalDevice::refresh(int cmd, int arg1, int arg2)
{
    // Call this with m_mutex released: on the GUI thread the listeners run inside the call and may
    // read the model or open dialogs.
    m_listeners.broadcastRefresh(cmd, arg1, arg2);
}

// The listener list keeps its own lock; the model's lock is not taken here so
// that no listener ever runs under it.
void CLocalDevice::addDispWidget(IDISPWIDGET *listener)
{
    m_listeners.add(listener);
}

void CLocalDevice::removeDispWidget(IDISPWIDGET *listener)
{
    m_listeners.remove(listener);
}

void CLocalDevice::broadcastRefresh(int cmd, int arg1, int arg2)
{
    m_listeners.broadcastRefresh(cmd, arg1, arg2);
}

void CLocalDevice::broadcastTimeOut()
{
    m_listeners.broadcastTimeOut();
}

// Operations that only the proxy gives a meaning, or nobody.
void CLocalDevice::setSearchState(int) {}
void CLocalDevice::setCommStatus(ICommStatus *) {}
void CLocalDevice::reservedA(int) {}
void CLocalDevice::setInputGain(int, int) {}
// Nothing is stored by setInputGain above, so the answer is a constant.
int CLocalDevice::inputGain(int) { return 0; }
void CLocalDevice::reservedC() {}
void CLocalDevice::reservedG(int) {}
void CLocalDevice::copyChannel(int, int) {}
void CLocalDevice::disconnectOnClose() {}

// The model sends nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define VD_POSTED(name, params, args) int CLocalDevice::name params { return 0; }
#include "PostedSends.inc"
#undef VD_POSTED
#pragma GCC diagnostic pop
int CLocalDevice::readProgramFromDevice(int, int) { return 0; }

// Input side.
void CLocalDevice::setInputLink(int on)
{
    std::lock_guard lock(m_mutex);
    m_flags.inputLink = positiveAsOne(on);
}

unsigned char CLocalDevice::inputLink()
{
    std::lock_guard lock(m_mutex);
    return m_flags.inputLink;
}

void CLocalDevice::setInputInfoByte(int i, unsigned char v)
{
    std::lock_guard lock(m_mutex);
    // An index outside the array is dropped here, and inputInfoByte answers 0 for it.
    if (i >= 0 && i < InputInfoSize)
        m_inputInfo[i] = v;
}

unsigned char CLocalDevice::inputInfoByte(int i)
{
    std::lock_guard lock(m_mutex);
    return i >= 0 && i < InputInfoSize ? m_inputInfo[i] : 0;
}

void CLocalDevice::resetInputChannel(int i)
{
    // An input's reset amounts to zeroing its one byte in the input info.
    std::lock_guard lock(m_mutex);
    if (i >= 0 && i < InputInfoSize)
        m_inputInfo[i] = 0;
}

// System flags.
void CLocalDevice::setOnline(unsigned char on)
{
    std::lock_guard lock(m_mutex);
    // Pages show the line and the locks: the next tick brings them up to date.
    m_listeners.demand().raise();
    m_flags.online = on;
}

void CLocalDevice::setLockState(unsigned char state, int)
{
    std::lock_guard lock(m_mutex);
    // Raised even when the state stays the same, which costs the listeners one extra tick call.
    m_listeners.demand().raise();
    m_flags.lockState = state;
}

void CLocalDevice::setDeviceId(unsigned char id)
{
    std::lock_guard lock(m_mutex);
    m_flags.deviceId = id;
}

void CLocalDevice::setSystemFlag3(unsigned char v)
{
    std::lock_guard lock(m_mutex);
    m_flags.flag3 = v;
}

void CLocalDevice::setCurrentChannel(int ch)
{
    if (!ChannelIndex::isValid(ch))
        return;
    {
        // The inner block ends the lock before the broadcast, while channel and band still change
        // together for any other thread.
        std::lock_guard lock(m_mutex);
        m_flags.currentChannel = std::uint8_t(ch);
        // Choosing a channel, even the current one again, puts the band selection back to 0.
        m_flags.selectedBand = 0;
    }
    refresh(RefreshCode::CurrentChannel, ch);
}

void CLocalDevice::setSelectedBand(int band)
{
    if (!OutputChannelRecord::isValidBand(band))
        return;
    {
        std::lock_guard lock(m_mutex);
        m_flags.selectedBand = std::uint8_t(band);
    }
    // Sent even if the band was already selected, so pages can use it to redraw the band.
    refresh(RefreshCode::BandData);
}

void CLocalDevice::setDanceMode(bool on)
{
    std::lock_guard lock(m_mutex);
    // Kept in the setup array and not in m_flags: resetSystemFlags leaves it alone, and
    // setSetupByte can change it as well.
    m_setup[DanceModeByte] = on ? 1 : 0;
}

void CLocalDevice::setManualMode(bool on)
{
    std::lock_guard lock(m_mutex);
    m_setup[ManualModeByte] = on ? 1 : 0;
}

void CLocalDevice::setSelectedGeqBand(int band)
{
    if (!OutputChannelRecord::isValidBand(band))
        return;
    std::lock_guard lock(m_mutex);
    // Unlike setSelectedBand this neither broadcasts nor raises the tick demand, so a caller that
    // wants pages to follow must see to it.
    m_flags.selectedGeqBand = std::uint8_t(band);
}

void CLocalDevice::setLinkMode(unsigned char on)
{
    std::lock_guard lock(m_mutex);
    m_flags.linkMode = on;
}

void CLocalDevice::setSystemFlag12(int v, int, int)
{
    std::lock_guard lock(m_mutex);
    m_flags.flag12 = positiveAsOne(v);
}

void CLocalDevice::setSystemFlag13(unsigned char v)
{
    std::lock_guard lock(m_mutex);
    m_flags.flag13 = v;
}

unsigned char CLocalDevice::danceMode()
{
    std::lock_guard lock(m_mutex);
    return m_setup[DanceModeByte];
}

unsigned char CLocalDevice::manualMode()
{
    std::lock_guard lock(m_mutex);
    return m_setup[ManualModeByte];
}

// Each getter locks for one byte only. Two calls in a row can straddle a change from another
// thread, so their results need not belong together.
#define VD_FLAG_GETTER(name, member)          \
    unsigned char CLocalDevice::name()        \
    {                                         \
        std::lock_guard lock(m_mutex);          \
        return m_flags.member;                \
    }
VD_FLAG_GETTER(isOnline, online)
VD_FLAG_GETTER(lockState, lockState)
VD_FLAG_GETTER(deviceId, deviceId)
VD_FLAG_GETTER(systemFlag3, flag3)
VD_FLAG_GETTER(currentChannel, currentChannel)
VD_FLAG_GETTER(selectedBand, selectedBand)
VD_FLAG_GETTER(selectedGeqBand, selectedGeqBand)
VD_FLAG_GETTER(linkMode, linkMode)
VD_FLAG_GETTER(systemFlag12, flag12)
VD_FLAG_GETTER(systemFlag13, flag13)
#undef VD_FLAG_GETTER

void CLocalDevice::resetSystemFlags()
{
    // The GEQ band, flags 12 and 13 and the partner map keep their values. The online and lock
    // bytes are written directly, without the demand their setters raise; resetDefaults makes up
    // for that with its broadcasts.
    std::lock_guard lock(m_mutex);
    m_flags.online = 0;
    m_flags.lockState = 0;
    m_flags.deviceId = 1;
    m_flags.flag3 = 1;
    m_flags.currentChannel = 0;
    m_flags.selectedBand = 0;
    m_flags.linkMode = 0;
    m_flags.inputLink = 0;
}

int CLocalDevice::linkedChannel(int ch)
{
    // Partner of each output under partner maps 0 and 1.
    static constexpr int Partners[2][ChannelIndex::Count] = {
        {ChannelIndex::Sub, ChannelIndex::Centre, ChannelIndex::Microphone, ChannelIndex::Music, -1, -1},
        {ChannelIndex::Centre, ChannelIndex::Surround, ChannelIndex::Main, ChannelIndex::Microphone,
         ChannelIndex::Music, ChannelIndex::Sub},
    };
    std::lock_guard lock(m_mutex);
    // The table has just two rows, so the map is checked before it is used as an index. -1 stands
    // for a bad channel, an unknown map and, under map 0, the last two outputs, which have no
    // partner.
    if (!ChannelIndex::isValid(ch) || m_flags.partnerMap > 1)
        return -1;
    return Partners[m_flags.partnerMap][ch];
}

// Setup block, auxiliary block and tables.
int CLocalDevice::setSetupByte(int index, int value)
{
    std::lock_guard lock(m_mutex);
    // Writes the byte and nothing more: a gain limit set this way is not applied, as it is in
    // setSetupByteChecked.
    if (index >= 0 && index < SetupSize)
        m_setup[index] = std::uint8_t(value);
    return 0;
}

int CLocalDevice::setSetupBlock(const unsigned char *src)
{
    if (!src)
        return 0;
    std::lock_guard lock(m_mutex);
    // The source must hold at least SetupBlockSize bytes; whatever m_setup has beyond them stays
    // as it was.
    std::memcpy(m_setup, src, SetupBlockSize);
    return 0;
}

void CLocalDevice::setSetupByteChecked(int index, int value)
{
    if (index < 0)
        return;
    std::lock_guard lock(m_mutex);
    // A too large index is not dropped: it lands on byte SetupBlockSize, the one just after the
    // part setSetupBlock copies.
    const int i = index > SetupBlockSize ? SetupBlockSize : index;
    m_setup[i] = std::uint8_t(value);
    // Either limit byte triggers this, still under the lock, so the limits are applied before
    // another thread can read the new byte.
    if (i == MicGainLimitByte || i == MusicGainLimitByte)
        applyGainLimits();
}

unsigned char CLocalDevice::setupByte(int index)
{
    if (index < 0)
        return 0;
    std::lock_guard lock(m_mutex);
    // Reads clamp as well: index 40 answers byte 25, while a negative one answers 0 above.
    return m_setup[index > 25 ? 25 : index];
}

void CLocalDevice::setAuxByte(int index, unsigned char value)
{
    if (index < 0)
        return;
    std::lock_guard lock(m_mutex);
    // Every index past the end writes the last byte, so a wrong large index overwrites real data
    // there.
    m_aux[index > AuxSize - 1 ? AuxSize - 1 : index] = value;
}

unsigned char CLocalDevice::auxByte(int index)
{
    if (index < 0)
        return 0;
    std::lock_guard lock(m_mutex);
    return m_aux[index > AuxSize - 1 ? AuxSize - 1 : index];
}

int CLocalDevice::setIrKeyTable(const unsigned char *src)
{
    if (!src)
        return 0;
    std::lock_guard lock(m_mutex);
    // The amount taken in is IrKeyBytes, but irKeyTable hands out TableSize bytes; size the buffer
    // for the direction used.
    std::memcpy(m_irTable, src, IrKeyBytes);
    return 0;
}

int CLocalDevice::setRs232Table(const unsigned char *src)
{
    if (!src)
        return 0;
    std::lock_guard lock(m_mutex);
    std::memcpy(m_rs232Table, src, TableSize);
    return 0;
}

unsigned char *CLocalDevice::setupRecord(unsigned char *out)
{
    // The caller owns the buffer, which must hold SetupRecordSize bytes. A null one is handed back
    // with nothing copied.
    if (out) {
        std::lock_guard lock(m_mutex);
        std::memcpy(out, m_setup, SetupRecordSize);
    }
    return out;
}

unsigned char *CLocalDevice::irKeyTable(unsigned char *out)
{
    if (out) {
        std::lock_guard lock(m_mutex);
        std::memcpy(out, m_irTable, TableSize);
    }
    return out;
}

unsigned char *CLocalDevice::rs232Table(unsigned char *out)
{
    if (out) {
        std::lock_guard lock(m_mutex);
        std::memcpy(out, m_rs232Table, TableSize);
    }
    return out;
}

// Status record.
unsigned char *CLocalDevice::statusRecord(unsigned char *out)
{
    if (out) {
        std::lock_guard lock(m_mutex);
        // Copied whole under the lock, yet a word sent as two types can still be caught between
        // its low and its high byte.
        std::memcpy(out, m_status, StatusRecord::Size);
    }
    return out;
}

void CLocalDevice::setStatusByte(int type, unsigned char value)
{
    std::lock_guard lock(m_mutex);
    m_listeners.demand().raise();
    // Types 0 to 6 go to the byte of the same number and 7 to 18 one further, so 7 lands on byte 8
    // and 18 on byte 19. Types 19, 59 and anything negative or above 60 store nothing, though the
    // demand is already raised.
    if (type >= 0 && type <= 6) {
        m_status[type] = value;
    } else if (type >= 7 && type <= 18) {
        // Status byte 7 is never written.
        m_status[type + 1] = value;
    } else if (type >= 20 && type <= 43) {
        // Twelve little-endian words at bytes 20 to 43: an even type sets a
        // word's low byte and clears its high byte, the odd type after it
        // adds its value to the high byte.
        std::uint8_t *word = m_status + 20 + 2 * ((type - 20) / 2);
        // Types 22 and 23 both find the word at byte 22: 22 with 0x34 and then 23 with 0x12 leave
        // 0x34, 0x12, which reads as 0x1234.
        if ((type & 1) == 0) {
            word[0] = value;
            word[1] = 0;
        } else {
            // Relies on the even type having just cleared this byte. A second odd type without it
            // adds again, 0x12 becoming 0x24, and the sum wraps past 255.
            word[1] = std::uint8_t(word[1] + value);
        }
    } else if (type >= 44 && type <= 58) {
        m_status[type] = value;
    } else if (type == 60) {
        m_status[60] = value;
    }
}

// Counters, busy state, marks and misc bytes.
unsigned char CLocalDevice::busyCount()
{
    std::lock_guard lock(m_mutex);
    return m_busyCount;
}

void CLocalDevice::setBusyCount(unsigned char v)
{
    std::lock_guard lock(m_mutex);
    m_busyCount = v;
}

int CLocalDevice::counter()
{
    std::lock_guard lock(m_mutex);
    return m_counter;
}

void CLocalDevice::setCounter(int v)
{
    std::lock_guard lock(m_mutex);
    m_counter = v;
}

void CLocalDevice::incCounter()
{
    std::lock_guard lock(m_mutex);
    ++m_counter;
}

void CLocalDevice::decCounter()
{
    std::lock_guard lock(m_mutex);
    // Stops at zero: 5 becomes 4, while 1, 0 and any negative value become 0.
    m_counter = m_counter < 2 ? 0 : m_counter - 1;
}

int CLocalDevice::busyLevel()
{
    std::lock_guard lock(m_mutex);
    return m_busyLevel;
}

void CLocalDevice::setBusyLevel(int v)
{
    std::lock_guard lock(m_mutex);
    m_busyLevel = v;
}

unsigned char CLocalDevice::dataReceivedMark()
{
    std::lock_guard lock(m_mutex);
    return m_dataReceivedMark;
}

void CLocalDevice::setDataReceivedMark(unsigned char v)
{
    std::lock_guard lock(m_mutex);
    m_dataReceivedMark = v;
}

unsigned char CLocalDevice::language()
{
    // A constant, so no lock is needed.
    return LanguageCode;
}

unsigned char CLocalDevice::miscGet(int i)
{
    std::lock_guard lock(m_mutex);
    // The index is not checked; callers must stay below MiscCount, as the fixed numbers 0 to 6
    // below do.
    return m_misc[i];
}

unsigned char CLocalDevice::miscByte0() { return miscGet(0); }
unsigned char CLocalDevice::miscByte1() { return miscGet(1); }
unsigned char CLocalDevice::miscByte2() { return miscGet(2); }
unsigned char CLocalDevice::miscByte3() { return miscGet(3); }
unsigned char CLocalDevice::miscByte4() { return miscGet(4); }
unsigned char CLocalDevice::miscByte5() { return miscGet(5); }
unsigned char CLocalDevice::miscByte6() { return miscGet(6); }

void CLocalDevice::resetDefaults()
{
    static const unsigned char BlankName[NameSize] = {
        Space, Space, Space, Space, Space, Space, Space, Space,
        Space, Space, Space, Space, Space, Space, Space, Space,
    };
    {
        // Held over the whole reset, so no other thread sees a half-reset model through the
        // getters. resetInputChannel and resetSystemFlags take the same lock again, so it has to
        // be a recursive one.
        std::lock_guard lock(m_mutex);
        for (int ch = 0; ch < ChannelIndex::Count; ++ch) {
            resetOutputChannel(ch);
            // Both sets start from the default bands, so the dance set
            // never shows unset gains.
            resetBands(ch, m_records[ch]);
            resetBands(ch, m_altRecords[ch]);
        }
        resetInputChannel(0);
        resetInputChannel(1);
        resetSystemFlags();
        for (int prog = 0; prog < CLocalProgramStore::ProgramCount; ++prog) {
            storeProgram(prog, BlankName);
            // All programs get the blank name, but program 0 is left out of the clearing.
            if (prog > 0)
                clearProgramUsed(prog);
        }
        // Bytes 0 and 1 were zeroed above; this covers the rest of the array too.
        std::memset(m_inputInfo, 0, sizeof m_inputInfo);
    }
    // Runs after the lock is released, once for each output, so listeners read a model that is
    // already reset throughout.
    for (int ch = 0; ch < ChannelIndex::Count; ++ch)
        refresh(RefreshCode::CurrentChannel, ch);
}
