#pragma once

#include "CDisplayListeners.h"
#include "CLocalProgramStore.h"
#include "ChannelIndex.h"
#include "GoodbyeState.h"
#include "IDEVICE.h"
#include "LongFlowState.h"
#include "OutputChannelRecord.h"
#include "ProgramImage.h"
#include "ReplyMark.h"
#include "SentLedger.h"
#include "StatusRecord.h"
#include "SystemFlags.h"


#include <cstdint>
#include <mutex>


// The program's image of the unit: every parameter the pages show and edit,
// the unit's status, setup block, tables, program directory and the programs
// read from it, and the program's own flags. It only stores: setters clamp
// silently, raise their refreshes and never fail; nothing is sent.
//
// The sub, centre and main outputs keep a second (dance) record that their
// per-channel operations use while the dance mode flag (setup byte 14) is set.
//
// Thread use: the reply handler writes from the protocol thread while the GUI
// thread reads and writes. One recursive lock serialises every operation; it
// is never held while listeners are called.
class CLocalDevice : public IDEVICE
{
public:
    static constexpr int SetupSize = 64;
    static constexpr int SetupRecordSize = 30;
    static constexpr int SetupBlockSize = 33;
    static constexpr int DanceModeByte = 14;
    static constexpr int ManualModeByte = 15;
    static constexpr int MicGainLimitByte = 28;
    static constexpr int MusicGainLimitByte = 29;
    static constexpr int AuxSize = 65; // 64 bytes and a spare one
    static constexpr int TableSize = 64;
    static constexpr int IrKeyBytes = 58;
    static constexpr int InputInfoSize = 8;
    static constexpr int ImageSize = 512;
    static constexpr int ChunkSize = 64;
    static constexpr int ChunkCount = 8;
    static constexpr int DeviceProgramCount = 58;
    static constexpr int ProgramCopiesSize = DeviceProgramCount * ImageSize + 304;
    static constexpr int NameTableEntries = 41;
    static constexpr int NameEntrySize = 20;
    static constexpr int NameUsedSize = 17;
    static constexpr int DirectoryEntries = 51;
    static constexpr int DirectoryEntrySize = 30;
    static constexpr int DirectoryMaxByte = 20;
    static constexpr int NameSize = 16;
    static constexpr int MiscCount = 7;
    static constexpr unsigned char LanguageCode = 23;

    CLocalDevice();
    ~CLocalDevice() override;
    CLocalDevice(const CLocalDevice &) = delete;
    CLocalDevice &operator=(const CLocalDevice &) = delete;

    // The model's lock. The reply handler holds it while it stores the data
    // of one reply, so that a copy-out never sees half a block; it must not
    // broadcast (or call a setter that broadcasts) while holding it.
    std::recursive_mutex &modelLock() { return m_mutex; }

    // Unpacks a program image into the sub, centre and main outputs; each set
    // (sing and dance) receives its own filters, bands and GEQ gains.
    // applyParameterImage() does this with the live image.
    void applyImage(const ProgramImage &image);

    // IDEVICE
    void addDispWidget(IDISPWIDGET *listener) override;
    void removeDispWidget(IDISPWIDGET *listener) override;
    void broadcastRefresh(int cmd, int arg1, int arg2) override;
    void broadcastTimeOut() override;
    void setSearchState(int state) override;
    void setCommStatus(ICommStatus *sink) override;
    void reservedA(int) override;

    void setInputGain(int ch, int gain) override;
    void setInputLink(int on) override;
    int inputGain(int ch) override;
    unsigned char inputLink() override;

    void setOutChSettingE(int ch, unsigned char v) override;
    void setOutChSettingF(int ch, unsigned char v) override;
    void setOutChLevel(int ch, unsigned char v) override;
    void setOutChSettingG(int ch, unsigned char v) override;
    void setOutChSettingH(int ch, unsigned char v) override;
    void setOutChSettingI(int ch, std::uint32_t v) override;
    void setInputInfoByte(int i, unsigned char v) override;
    void setProgramEntryByte(int prog, int i, unsigned char v) override;
    unsigned char programEntryByte(int prog, int i) override;
    unsigned char outChSettingE(int ch) override;
    unsigned char outChSettingF(int ch) override;
    unsigned char outChLevel(int ch) override;
    unsigned char outChSettingG(int ch) override;
    unsigned char outChSettingH(int ch) override;
    std::uint32_t outChSettingI(int ch) override;
    unsigned char inputInfoByte(int i) override;

    bool setHighPassFreq(int ch, int step) override;
    bool setHighPassType(int ch, int type) override;
    bool setLowPassFreq(int ch, int step) override;
    bool setLowPassType(int ch, int type) override;
    void setHighPassFreqQuiet(int ch, int step) override;
    void setHighPassTypeQuiet(int ch, int type) override;
    void setLowPassFreqLocal(int ch, int step) override;
    void setLowPassTypeLocal(int ch, int type) override;
    int highPassFreq(int ch) override;
    int highPassType(int ch) override;
    int lowPassFreq(int ch) override;
    int lowPassType(int ch) override;

    bool setPeqFreq(int ch, int band, int step) override;
    bool setPeqGain(int ch, int band, int gain, unsigned char geq) override;
    void setPeqGainLocal(int ch, int band, int gain, unsigned char geq) override;
    void setGeqGainLocal(int ch, int band, int gain) override;
    bool setGeqGain(int ch, int band, int gain) override;
    void setGeqGainNotify(int ch, int band, int gain) override;
    bool setPeqQ(int ch, int band, unsigned char q) override;
    bool setPeqType(int ch, int band, unsigned char type) override;
    bool setPeqBypass(int ch, int band, unsigned char on) override;
    void setPeqBand(int ch, int band, int step, int gain, unsigned char q) override;
    int peqFreq(int ch, int band) override;
    int peqGain(int ch, int band) override;
    unsigned char peqQ(int ch, int band) override;
    unsigned char peqType(int ch, int band) override;
    unsigned char peqBypass(int ch, int band) override;
    int geqGain(int ch, int band) override;

    unsigned char eqMode(int ch) override;
    void setEqMode(int ch, unsigned char mode) override;
    unsigned char eqBypass(int ch) override;
    void setEqBypass(int ch, unsigned char on) override;
    void resetPeq(int ch) override;

    void setOutChSettingA(int ch, unsigned char v) override;
    void setOutChSettingB(int ch, unsigned char v) override;
    void setOutChSettingC(int ch, unsigned char v) override;
    void setOutChSettingD(int ch, unsigned char v) override;
    unsigned char outChSettingA(int ch) override;
    unsigned char outChSettingB(int ch) override;
    unsigned char outChSettingC(int ch) override;
    unsigned char outChSettingD(int ch) override;

    void setOnline(unsigned char on) override;
    void setLockState(unsigned char state, int) override;
    void setDeviceId(unsigned char id) override;
    void setSystemFlag3(unsigned char v) override;
    void setCurrentChannel(int ch) override;
    void setSelectedBand(int band) override;
    void setDanceMode(bool on) override;
    void setManualMode(bool on) override;
    void setSelectedGeqBand(int band) override;
    void setLinkMode(unsigned char on) override;
    void setSystemFlag12(int v, int, int) override;
    void setSystemFlag13(unsigned char v) override;
    unsigned char danceMode() override;
    unsigned char manualMode() override;
    unsigned char isOnline() override;
    unsigned char lockState() override;
    unsigned char deviceId() override;
    unsigned char systemFlag3() override;
    unsigned char currentChannel() override;
    unsigned char selectedBand() override;
    unsigned char selectedGeqBand() override;
    unsigned char linkMode() override;
    unsigned char systemFlag12() override;
    unsigned char systemFlag13() override;

    void setProgramName(int prog, const unsigned char *name) override;
    void programName(int prog, unsigned char *out) override;
    bool isProgramUsed(int prog) override;
    void storeProgram(int prog, const unsigned char *name) override;
    void recallProgram(int prog) override;
    void clearProgramUsed(int prog) override;
    void reservedC() override;
    bool openProgramFile(const QString &path, int mode) override;
    void closeProgramFile() override;
    bool readProgramFromFile(int prog) override;
    bool writeProgramToFile(int prog) override;
    bool readAllProgramsFromFile() override;
    bool writeAllProgramsToFile() override;
    void programRecord(int prog, int rec, unsigned char *out) override;
    void setProgramRecord(int prog, int rec, const unsigned char *src) override;

    bool setPeqBandPacked(int ch, int band, int freqGain, int qType) override;
    void setPeqBandPackedBypass(int ch, int band, int freqGain, int qType) override;
    void setPeqBandBothSets(int ch, int band, int freqGain, int qType,
                            int freqGainAlt, int qTypeAlt) override;
    PeqBandBytes peqBandRecord(int ch, int band) override;

#define VD_POSTED(name, params, args) int name params override;
#include "PostedSends.inc"
#undef VD_POSTED
    ProgramImage &liveImage() override { return m_liveImage; }
    void applyParameterImage() override;
    int setEqSwitch(int kind, int ch, unsigned char on) override;

    int setSetupByte(int index, int value) override;
    int setSetupBlock(const unsigned char *src) override;
    void setSetupByteChecked(int index, int value) override;
    void setAuxByte(int index, unsigned char value) override;
    unsigned char setupByte(int index) override;
    unsigned char auxByte(int index) override;

    int setIrKeyTable(const unsigned char *src) override;
    int setRs232Table(const unsigned char *src) override;

    int readProgramFromDevice(int prog, int) override;

    unsigned char busyCount() override;
    void setBusyCount(unsigned char v) override;
    int counter() override;
    void setCounter(int v) override;
    void incCounter() override;
    void decCounter() override;
    void appendName17(int i, QString &text) override;
    void setName17(int i, const unsigned char *src) override;
    void programChunk(int prog, int chunk, unsigned char *out) override;
    void setProgramChunkByte(int prog, int chunk, int i, unsigned char b) override;
    int busyLevel() override;
    void setBusyLevel(int v) override;
    unsigned char dataReceivedMark() override;
    unsigned char miscByte1() override;
    unsigned char miscByte2() override;
    unsigned char miscByte5() override;
    unsigned char miscByte4() override;
    unsigned char miscByte6() override;
    unsigned char miscByte3() override;

    unsigned char *setupRecord(unsigned char *out) override;
    unsigned char *irKeyTable(unsigned char *out) override;
    unsigned char *rs232Table(unsigned char *out) override;
    unsigned char language() override;
    unsigned char *currentProgramImage(unsigned char *out, int) override;
    unsigned char *statusRecord(unsigned char *out) override;
    void setStatusByte(int type, unsigned char value) override;
    void reservedG(int) override;
    void resetDefaults() override;
    void copyChannel(int from, int to) override;
    unsigned char miscByte0() override;
    int linkedChannel(int ch) override;
    void disconnectOnClose() override;
    LongFlowState &longFlow() override { return m_longFlow; }
    ReplyMark &replyMark() override { return m_replyMark; }
    TickDemand &tickDemand() override { return m_listeners.demand(); }
    SentLedger &sentLedger() override { return m_sentLedger; }
    GoodbyeState &goodbyeState() override { return m_goodbyeState; }

    // The model's own operations.
    virtual void resetInputChannel(int i);
    virtual void resetOutputChannel(int ch);
    virtual void resetSystemFlags();
    virtual void saveNameToProgram(int prog);
    virtual void loadNameFromProgram(int prog);
    virtual void setProgramUsed(int prog, bool used);
    virtual void storeInputLink(int prog, int);
    virtual void loadInputLink(int prog, int);
    virtual void storeChannelToProgram(int prog, int ch);
    virtual void loadChannelFromProgram(int prog, int ch);
    virtual bool writeProgramRecordToFile(int prog, int rec);
    virtual bool readProgramRecordFromFile(int prog, int rec);
    // Set by the proxy when a program read's data arrived.
    void setDataReceivedMark(unsigned char v);

    // Hands the local store's record file a handle (the model closes it).
    // openProgramFile opens nothing, so this is the only way to attach one.
    void attachProgramFile(std::FILE *file);

private:
    enum class Record { Normal, Selected };
    using ByteField = std::uint8_t OutputChannelRecord::*;
    using IntField = int OutputChannelRecord::*;

    // All private helpers expect the lock to be held.
    bool danceActive() const { return m_setup[DanceModeByte] != 0; }
    OutputChannelRecord *record(int ch, Record which);
    // Applies write to ch's record and, when mirrored and link mode is on,
    // to its partner's record of the same kind; true if a partner was written.
    template <typename Write>
    bool writeRecords(int ch, Record which, bool mirrored, Write write);
    void setByteSetting(int ch, ByteField field, unsigned char v, Record which, bool mirrored);
    unsigned char byteSetting(int ch, ByteField field, Record which);
    bool setFilterField(int ch, IntField field, int value);
    int filterField(int ch, IntField field);
    void storeFilter(int ch, IntField field, int value, int code, bool curveChanged);
    bool storePeqGain(int ch, int band, int gain, unsigned char geq);
    bool storeGeqGain(int ch, int band, int gain);
    int limitForType(int ch, int type, int step) const;
    void applyGainLimits();
    void resetBands(int ch, OutputChannelRecord &rec);
    unsigned char miscGet(int i);
    void refresh(int cmd, int arg1 = 0, int arg2 = 0);

    // Touched by the GUI thread alone, so outside the lock.
    LongFlowState m_longFlow;
    ProgramImage m_liveImage;
    // Atomic: the protocol and search threads set it outside the lock.
    ReplyMark m_replyMark;
    // Safe from any thread by themselves, so outside the lock.
    SentLedger m_sentLedger;
    GoodbyeState m_goodbyeState;
    // Protects every member below; recursive because operations call one another.
    mutable std::recursive_mutex m_mutex;
    CDisplayListeners m_listeners;
    std::uint8_t m_dataReceivedMark = 0;
    std::uint8_t m_status[StatusRecord::Size] = {};
    std::uint8_t m_currentImage[ImageSize] = {};
    std::uint8_t m_programCopies[ProgramCopiesSize] = {};
    std::uint8_t m_nameTable[NameTableEntries][NameEntrySize] = {};
    OutputChannelRecord m_records[ChannelIndex::Count];
    std::uint8_t m_setup[SetupSize] = {};
    std::uint8_t m_aux[AuxSize] = {};
    std::uint8_t m_irTable[TableSize] = {};
    std::uint8_t m_rs232Table[TableSize] = {};
    std::uint8_t m_inputInfo[InputInfoSize] = {};
    std::uint8_t m_directory[DirectoryEntries][DirectoryEntrySize] = {};
    int m_counter = 0;
    SystemFlags m_flags;
    int m_busyLevel = 0;
    std::uint8_t m_busyCount = 0;
    std::uint8_t m_programName[NameSize] = {};
    CLocalProgramStore m_store;
    std::uint8_t m_misc[MiscCount] = {};
    OutputChannelRecord m_altRecords[ChannelIndex::Count];
};
