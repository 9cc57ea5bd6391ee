#pragma once

#include "AwaitedReplies.h"
#include "CLocalDevice.h"
#include "CommStatusSlot.h"
#include "IDEVICE.h"
#include "ILinkSession.h"
#include "IProtocolEvent.h"
#include "LineSilence.h"
#include "ProgramImageAssembly.h"
#include "ProtocolCommandTable.h"

#include <QMutex>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>

class IPROTOCOL;
class ICommStatus;
struct DeviceMessage;

// The IDEVICE every page talks to. It owns the parameter model and forwards
// reads and program-only changes to it; what the unit itself holds it turns
// into protocol messages, built from the command table. As the protocol's
// listener it stores the unit's replies in the model, keeps the online state,
// writes the link status texts and raises the refreshes of the replies.
// Its owner stops the protocol (or removes the proxy from its listeners)
// before destroying it.
class CRemoteDevice : public IDEVICE, public IProtocolEvent, public ILinkSession
{
public:
    CRemoteDevice();
    ~CRemoteDevice() override;
    CRemoteDevice(const CRemoteDevice &) = delete;
    CRemoteDevice &operator=(const CRemoteDevice &) = delete;

    // The protocol messages go to; set once before anything is sent. Whoever
    // sets it also registers the proxy as that protocol's listener.
    void setProtocol(IPROTOCOL *protocol);

    // Called on the protocol's thread with each finished message; consumes it.
    void onProtocolEvent(std::unique_ptr<DeviceMessage> &m) override;
    // The unit's port went away: the session ends as after a disconnect,
    // and the pages hear of it through a line-lost refresh.
    void onLineLost() override;

    // IDEVICE: what the model answers alone, forwarded; the rest in
    // interface order.
#define VD_FORWARD(ret, name, params, args) ret name params override;
#include "ModelForwards.inc"
#undef VD_FORWARD
    void setCommStatus(ICommStatus *sink) override;
    void reservedA(int) override;
    void setInputGain(int ch, int gain) override;
    void setInputLink(int on) override;
    void setOutChSettingE(int ch, unsigned char v) override;
    void setOutChSettingF(int ch, unsigned char v) override;
    void setOutChLevel(int ch, unsigned char v) override;
    void setOutChSettingG(int ch, unsigned char v) override;
    void setOutChSettingH(int ch, unsigned char v) override;
    void setOutChSettingI(int ch, std::uint32_t v) override;
    bool setHighPassFreq(int ch, int step) override;
    bool setHighPassType(int ch, int type) override;
    bool setLowPassFreq(int ch, int step) override;
    bool setLowPassType(int ch, int type) override;
    bool setPeqFreq(int ch, int band, int step) override;
    bool setPeqGain(int ch, int band, int gain, unsigned char geq) override;
    bool setGeqGain(int ch, int band, int gain) override;
    bool setPeqQ(int ch, int band, unsigned char q) override;
    bool setPeqType(int ch, int band, unsigned char type) override;
    bool setPeqBypass(int ch, int band, unsigned char on) override;
    void setOutChSettingA(int ch, unsigned char v) override;
    void setOutChSettingB(int ch, unsigned char v) override;
    void setOutChSettingC(int ch, unsigned char v) override;
    void setOutChSettingD(int ch, unsigned char v) override;
    void setOnline(unsigned char on) override;
    void setLockState(unsigned char state, int) override;
    void setSystemFlag12(int v, int, int) override;
    void setProgramName(int prog, const unsigned char *name) override;
    void storeProgram(int prog, const unsigned char *name) override;
    void recallProgram(int prog) override;
    void clearProgramUsed(int prog) override;
    void reservedC() override;
    bool readProgramFromFile(int prog) override;
    bool writeProgramToFile(int prog) override;
    bool readAllProgramsFromFile() override;
    bool writeAllProgramsToFile() override;
    bool setPeqBandPacked(int ch, int band, int freqGain, int qType) override;
#define VD_POSTED(name, params, args) int name params override;
#include "PostedSends.inc"
#undef VD_POSTED
    int setEqSwitch(int kind, int ch, unsigned char on) override;
    int setSetupByte(int index, int value) override;
    int setSetupBlock(const unsigned char *src) override;
    int setIrKeyTable(const unsigned char *src) override;
    int setRs232Table(const unsigned char *src) override;
    int readProgramFromDevice(int prog, int) override;
    void reservedG(int) override;
    void resetDefaults() override;
    void copyChannel(int from, int to) override;
    void disconnectOnClose() override;

    // The proxy's own operations.

    // The session, for the connect flows.
    ReplyOutcome replyOutcome(std::uint8_t command) const override;
    std::uint32_t lostSessions() const override { return m_lostSessions.load(); }
    void goOfflineAtOnce() override;
    bool disconnectAtOnce() override;
    void watchSilence() override;
    // How often a read that names what it answers is posted again by the
    // proxy when its exchange hears nothing, and how many times its first
    // wait a later request listens at most.
    static constexpr int SilentReadReposts = 4;
    static constexpr int LongestWaitSteps = 3;

    // Model only: store and refresh, nothing is sent.
    virtual void setHighPassFreqModelOnly(int ch, int step);
    virtual void setLowPassFreqModelOnly(int ch, int step);
    // Send the band as the model holds it; the further arguments are ignored.
    virtual int resendPeqBandC(int ch, int band, int, int, int);

private:
    using Send = ProtocolTable::Send;
    // The probe: a read every unit should answer and nothing stores.
    static constexpr std::uint8_t ProbeCommand = ProtocolCommand::Query00;

    // Builds the message of a send row from integer arguments and a byte
    // block and posts it. False when nothing was posted (offline, no
    // protocol, or the protocol's queue was full).
    bool post(Send send, std::initializer_list<int> args = {},
              const unsigned char *block = nullptr, int rawCommand = 0, int rawLength = 0);
    // False when a message was due and not queued.
    bool sendFilter(int ch, bool highPass);
    int sendBandAsHeld(int ch, int band);

    // True when the reply went into the model.
    bool handleReply(const DeviceMessage &m);
    void noteOutcome(const DeviceMessage &m, bool stored);
    // After a finished exchange: late answers it heard are taken, a read
    // that heard nothing goes again, and a unit silent for long ends the
    // session.
    void followUp(const DeviceMessage &m, bool wasOnline, bool stored);
    void takeLateReply(const std::vector<std::uint8_t> &frame);
    void repostSilentRead(const DeviceMessage &m);
    // Whether an exchange that heard nothing says something of the unit:
    // it expected a reply (a read, or a write the unit confirms).
    static bool expectsReply(const DeviceMessage &m);
    // Asks the unit whether it still answers when a probe is due.
    void probeIfDue(std::int64_t nowMs, bool firstAtOnce = false);
    // Asks the unit whether it still answers; false when not queued.
    bool postProbe();
    // The wait of the asks-th request for the same thing.
    static std::uint32_t waitOfAsk(std::uint32_t firstWaitMs, int asks);
    // Offline, lock flags cleared, the queue dropped, the pages told why.
    void endSession(int reason);
    // What was queued for the unit never reaches it: the ledger learns which.
    void dropQueue();
    void showText(ProtocolTable::Text text);
    // The "Send is OK" text with one to six dots, advancing the dot counter.
    QString nextSendOkText();
    void applyStore(ProtocolTable::Store store, const DeviceMessage &m);
    void storeProgramChunk(const DeviceMessage &m);
    // A read of prog begins: whatever was gathered for it is forgotten.
    void startProgramRead(int prog);
    // Writes chunks into the model's copy of prog and raises their refreshes.
    void storeChunks(int prog, const ProgramImage &image, int first, int count);

    // A program being read: its chunks are held back until all eight of
    // this read are there. Chunks of a program nobody reads are not held.
    struct ProgramRead
    {
        ProgramImageAssembly chunks;
        bool active = false;
    };

    // Set by the tool bar on the GUI thread, read by the reply handler.
    CommStatusSlot m_status;
    // Used only by the reply handler, on the protocol thread.
    std::uint8_t m_sendOkDots = 0;
    CLocalDevice m_model;
    std::atomic<IPROTOCOL *> m_protocol{nullptr};
    // Protects m_outcomes: written on the protocol thread, read by flows.
    mutable QMutex m_outcomeLock;
    std::array<ReplyOutcome, 256> m_outcomes{};
    // Judged on the protocol thread, asked by the tick on the GUI thread,
    // reset by the session's end; it locks itself.
    LineSilence m_silence;
    AwaitedReplies m_awaited;
    std::atomic<std::uint32_t> m_lostSessions{0};
    // Protects m_reads: reads start on the GUI thread, chunks arrive on the
    // protocol thread.
    QMutex m_readsLock;
    std::unique_ptr<std::array<ProgramRead, ProtocolTable::MaxProgram + 1>> m_reads;
};
