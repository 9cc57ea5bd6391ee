#pragma once

#include "PeqBandBytes.h"

#include <cstdint>

class IDISPWIDGET;
class ProgramImage;
class ICommStatus;
class QString;
class GoodbyeState;
class ReplyMark;
class SentLedger;
class TickDemand;
struct LongFlowState;

// The unit's parameter interface. Every panel, page and dialog reads and
// changes the unit through it. The model (CLocalDevice) only stores; the proxy
// (CRemoteDevice) owns a model, forwards reads and model-only writes to it and
// sends the rest to the unit.
//
// Conventions: ch is a ChannelIndex (0 to 5); band is below the channel's
// BandCountTable entry; frequencies are FrequencyTable steps; gains are 0.1 dB
// steps with 150 = 0 dB; Q values are QFactorTable steps. Senders return 0 when
// nothing was posted (offline, or on the model) and 1 when a message was posted.
// The order of the operations is fixed. The operations the proxy hands to
// its model unchanged are listed once, in ModelForwards.inc.
class IDEVICE
{
public:
    // Display listeners and broadcasts.
    virtual void addDispWidget(IDISPWIDGET *listener) = 0;
    virtual void removeDispWidget(IDISPWIDGET *listener) = 0;
    virtual void broadcastRefresh(int cmd, int arg1, int arg2) = 0;
    virtual void broadcastTimeOut() = 0;
    virtual void setSearchState(int state) = 0;
    virtual void setCommStatus(ICommStatus *sink) = 0;
    virtual void reservedA(int) = 0;

    // Input side.
    virtual void setInputGain(int ch, int gain) = 0;
    virtual void setInputLink(int on) = 0;
    virtual int inputGain(int ch) = 0;
    virtual unsigned char inputLink() = 0;

    // Output channel record settings.
    virtual void setOutChSettingE(int ch, unsigned char v) = 0;
    virtual void setOutChSettingF(int ch, unsigned char v) = 0;
    virtual void setOutChLevel(int ch, unsigned char v) = 0;
    virtual void setOutChSettingG(int ch, unsigned char v) = 0;
    virtual void setOutChSettingH(int ch, unsigned char v) = 0;
    virtual void setOutChSettingI(int ch, std::uint32_t v) = 0;
    virtual void setInputInfoByte(int i, unsigned char v) = 0;
    virtual void setProgramEntryByte(int prog, int i, unsigned char v) = 0;
    virtual unsigned char programEntryByte(int prog, int i) = 0;
    virtual unsigned char outChSettingE(int ch) = 0;
    virtual unsigned char outChSettingF(int ch) = 0;
    virtual unsigned char outChLevel(int ch) = 0;
    virtual unsigned char outChSettingG(int ch) = 0;
    virtual unsigned char outChSettingH(int ch) = 0;
    virtual std::uint32_t outChSettingI(int ch) = 0;
    virtual unsigned char inputInfoByte(int i) = 0;

    // High-pass and low-pass filters. The setters that store and send are
    // false when their message was due and not queued (offline, or the
    // protocol's queue full); the model alone always takes the value.
    virtual bool setHighPassFreq(int ch, int step) = 0;
    virtual bool setHighPassType(int ch, int type) = 0;
    virtual bool setLowPassFreq(int ch, int step) = 0;
    virtual bool setLowPassType(int ch, int type) = 0;
    virtual void setHighPassFreqQuiet(int ch, int step) = 0;
    virtual void setHighPassTypeQuiet(int ch, int type) = 0;
    virtual void setLowPassFreqLocal(int ch, int step) = 0;
    virtual void setLowPassTypeLocal(int ch, int type) = 0;
    virtual int highPassFreq(int ch) = 0;
    virtual int highPassType(int ch) = 0;
    virtual int lowPassFreq(int ch) = 0;
    virtual int lowPassType(int ch) = 0;

    // PEQ and GEQ bands; the storing senders report as the filters' do.
    virtual bool setPeqFreq(int ch, int band, int step) = 0;
    virtual bool setPeqGain(int ch, int band, int gain, unsigned char geq) = 0;
    virtual void setPeqGainLocal(int ch, int band, int gain, unsigned char geq) = 0;
    virtual void setGeqGainLocal(int ch, int band, int gain) = 0;
    virtual bool setGeqGain(int ch, int band, int gain) = 0;
    virtual void setGeqGainNotify(int ch, int band, int gain) = 0;
    virtual bool setPeqQ(int ch, int band, unsigned char q) = 0;
    virtual bool setPeqType(int ch, int band, unsigned char type) = 0;
    virtual bool setPeqBypass(int ch, int band, unsigned char on) = 0;
    virtual void setPeqBand(int ch, int band, int step, int gain, unsigned char q) = 0;
    virtual int peqFreq(int ch, int band) = 0;
    virtual int peqGain(int ch, int band) = 0;
    virtual unsigned char peqQ(int ch, int band) = 0;
    virtual unsigned char peqType(int ch, int band) = 0;
    virtual unsigned char peqBypass(int ch, int band) = 0;
    virtual int geqGain(int ch, int band) = 0;

    // EQ switches.
    virtual unsigned char eqMode(int ch) = 0;
    virtual void setEqMode(int ch, unsigned char mode) = 0;
    virtual unsigned char eqBypass(int ch) = 0;
    virtual void setEqBypass(int ch, unsigned char on) = 0;
    virtual void resetPeq(int ch) = 0;

    // More output channel record settings (always the normal record).
    virtual void setOutChSettingA(int ch, unsigned char v) = 0;
    virtual void setOutChSettingB(int ch, unsigned char v) = 0;
    virtual void setOutChSettingC(int ch, unsigned char v) = 0;
    virtual void setOutChSettingD(int ch, unsigned char v) = 0;
    virtual unsigned char outChSettingA(int ch) = 0;
    virtual unsigned char outChSettingB(int ch) = 0;
    virtual unsigned char outChSettingC(int ch) = 0;
    virtual unsigned char outChSettingD(int ch) = 0;

    // System flags.
    virtual void setOnline(unsigned char on) = 0;
    virtual void setLockState(unsigned char state, int) = 0;
    virtual void setDeviceId(unsigned char id) = 0;
    virtual void setSystemFlag3(unsigned char v) = 0;
    virtual void setCurrentChannel(int ch) = 0;
    virtual void setSelectedBand(int band) = 0;
    virtual void setDanceMode(bool on) = 0;
    virtual void setManualMode(bool on) = 0;
    virtual void setSelectedGeqBand(int band) = 0;
    virtual void setLinkMode(unsigned char on) = 0;
    virtual void setSystemFlag12(int v, int, int) = 0;
    virtual void setSystemFlag13(unsigned char v) = 0;
    virtual unsigned char danceMode() = 0;
    virtual unsigned char manualMode() = 0;
    virtual unsigned char isOnline() = 0;
    virtual unsigned char lockState() = 0;
    virtual unsigned char deviceId() = 0;
    virtual unsigned char systemFlag3() = 0;
    virtual unsigned char currentChannel() = 0;
    virtual unsigned char selectedBand() = 0;
    virtual unsigned char selectedGeqBand() = 0;
    virtual unsigned char linkMode() = 0;
    virtual unsigned char systemFlag12() = 0;
    virtual unsigned char systemFlag13() = 0;

    // Local program store and its record file (names are 16 bytes, records 16).
    virtual void setProgramName(int prog, const unsigned char *name) = 0;
    virtual void programName(int prog, unsigned char *out) = 0;
    virtual bool isProgramUsed(int prog) = 0;
    virtual void storeProgram(int prog, const unsigned char *name) = 0;
    virtual void recallProgram(int prog) = 0;
    virtual void clearProgramUsed(int prog) = 0;
    virtual void reservedC() = 0;
    // mode: 0 read, 1 write.
    virtual bool openProgramFile(const QString &path, int mode) = 0;
    virtual void closeProgramFile() = 0;
    virtual bool readProgramFromFile(int prog) = 0;
    virtual bool writeProgramToFile(int prog) = 0;
    virtual bool readAllProgramsFromFile() = 0;
    virtual bool writeAllProgramsToFile() = 0;
    virtual void programRecord(int prog, int rec, unsigned char *out) = 0;
    virtual void setProgramRecord(int prog, int rec, const unsigned char *src) = 0;

    // Packed band operations. freqGain: frequency step in the low 16 bits,
    // gain in the high 16 bits; qType: Q step in the low byte, type byte above.
    virtual bool setPeqBandPacked(int ch, int band, int freqGain, int qType) = 0;
    virtual void setPeqBandPackedBypass(int ch, int band, int freqGain, int qType) = 0;
    virtual void setPeqBandBothSets(int ch, int band, int freqGain, int qType,
                                    int freqGainAlt, int qTypeAlt) = 0;
    virtual PeqBandBytes peqBandRecord(int ch, int band) = 0;

    // Requests to the unit (the model has no line and returns 0).
#define VD_POSTED(name, params, args) virtual int name params = 0;
#include "PostedSends.inc"
#undef VD_POSTED
    // The live image of the program the unit is playing. The program page
    // replaces it whole after a complete, valid read of the current program;
    // the pages mirror single sent values into it and read it on a reload.
    // GUI thread only: nothing on the protocol's thread touches it.
    virtual ProgramImage &liveImage() = 0;
    // Puts the live image's values into the model.
    virtual void applyParameterImage() = 0;
    // kind 0: EQ bypass, kind 1: EQ mode.
    virtual int setEqSwitch(int kind, int ch, unsigned char on) = 0;

    // Setup block and auxiliary block.
    virtual int setSetupByte(int index, int value) = 0;
    // src: 33 bytes.
    virtual int setSetupBlock(const unsigned char *src) = 0;
    virtual void setSetupByteChecked(int index, int value) = 0;
    virtual void setAuxByte(int index, unsigned char value) = 0;
    virtual unsigned char setupByte(int index) = 0;
    virtual unsigned char auxByte(int index) = 0;

    // Infrared and RS-232 tables.
    // src: 58 bytes.
    virtual int setIrKeyTable(const unsigned char *src) = 0;
    // src: 64 bytes.
    virtual int setRs232Table(const unsigned char *src) = 0;

    // Programs in the unit.
    virtual int readProgramFromDevice(int prog, int) = 0;

    // Busy count, counter, name table, program copies and misc bytes.
    virtual unsigned char busyCount() = 0;
    virtual void setBusyCount(unsigned char v) = 0;
    virtual int counter() = 0;
    virtual void setCounter(int v) = 0;
    virtual void incCounter() = 0;
    virtual void decCounter() = 0;
    // Appends the 17 bytes of entry i, one character per byte.
    virtual void appendName17(int i, QString &text) = 0;
    // src: 17 bytes.
    virtual void setName17(int i, const unsigned char *src) = 0;
    // out: 64 bytes.
    virtual void programChunk(int prog, int chunk, unsigned char *out) = 0;
    virtual void setProgramChunkByte(int prog, int chunk, int i, unsigned char b) = 0;
    virtual int busyLevel() = 0;
    virtual void setBusyLevel(int v) = 0;
    virtual unsigned char dataReceivedMark() = 0;
    virtual unsigned char miscByte1() = 0;
    virtual unsigned char miscByte2() = 0;
    virtual unsigned char miscByte5() = 0;
    virtual unsigned char miscByte4() = 0;
    virtual unsigned char miscByte6() = 0;
    virtual unsigned char miscByte3() = 0;

    // Copy-outs; each returns out. setupRecord: 30 bytes; irKeyTable and
    // rs232Table: 64 bytes; currentProgramImage: 512 bytes;
    // statusRecord: StatusRecord::Size (62) bytes.
    virtual unsigned char *setupRecord(unsigned char *out) = 0;
    virtual unsigned char *irKeyTable(unsigned char *out) = 0;
    virtual unsigned char *rs232Table(unsigned char *out) = 0;
    virtual unsigned char language() = 0;
    virtual unsigned char *currentProgramImage(unsigned char *out, int) = 0;
    virtual unsigned char *statusRecord(unsigned char *out) = 0;
    virtual void setStatusByte(int type, unsigned char value) = 0;
    virtual void reservedG(int) = 0;
    virtual void resetDefaults() = 0;
    virtual void copyChannel(int from, int to) = 0;
    virtual unsigned char miscByte0() = 0;
    // The partner of ch under the partner map, or -1; link mode decides
    // whether mirrored setters use it.
    virtual int linkedChannel(int ch) = 0;
    virtual void disconnectOnClose() = 0;
    // The session's long flow; CLongFlowGuard keeps it.
    virtual LongFlowState &longFlow() = 0;
    // What the session's blocking flows wait for; any thread may use it.
    virtual ReplyMark &replyMark() = 0;
    // Whether anything waits for the session's tick; any thread may use it.
    virtual TickDemand &tickDemand() = 0;
    // Which of the session's posted requests had their exchange; any thread
    // may use it.
    virtual SentLedger &sentLedger() = 0;
    // Whether the session's goodbye is under way; any thread may use it.
    virtual GoodbyeState &goodbyeState() = 0;

    virtual ~IDEVICE() = default;
};
