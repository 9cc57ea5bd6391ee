#include "CRemoteDevice.h"

#include "IPROTOCOL.h"

CRemoteDevice::CRemoteDevice()
    : m_reads(std::make_unique<std::array<ProgramRead, ProtocolTable::MaxProgram + 1>>())
{
}

CRemoteDevice::~CRemoteDevice() = default;

void CRemoteDevice::setProtocol(IPROTOCOL *protocol)
{
    m_protocol.store(protocol);
}

IPROTOCOL *CRemoteDevice::protocol() const
{
    return m_protocol.load();
}

void CRemoteDevice::setCommStatus(ICommStatus *sink)
{
    m_status.set(sink);
}

void CRemoteDevice::setHighPassFreqModelOnly(int ch, int step)
{
    m_model.setHighPassFreq(ch, step);
}

void CRemoteDevice::setLowPassFreqModelOnly(int ch, int step)
{
    m_model.setLowPassFreq(ch, step);
}

// Forwarded to the model unchanged.

void CRemoteDevice::addDispWidget(IDISPWIDGET *listener)
{
    m_model.addDispWidget(listener);
}

void CRemoteDevice::removeDispWidget(IDISPWIDGET *listener)
{
    m_model.removeDispWidget(listener);
}

void CRemoteDevice::broadcastRefresh(int cmd, int arg1, int arg2)
{
    m_model.broadcastRefresh(cmd, arg1, arg2);
}

void CRemoteDevice::broadcastTimeOut()
{
    m_model.broadcastTimeOut();
}

void CRemoteDevice::setSearchState(int state)
{
    m_model.setSearchState(state);
}

int CRemoteDevice::inputGain(int ch)
{
    return m_model.inputGain(ch);
}

unsigned char CRemoteDevice::inputLink()
{
    return m_model.inputLink();
}

void CRemoteDevice::setInputInfoByte(int i, unsigned char v)
{
    m_model.setInputInfoByte(i, v);
}

void CRemoteDevice::setProgramEntryByte(int prog, int i, unsigned char v)
{
    m_model.setProgramEntryByte(prog, i, v);
}

unsigned char CRemoteDevice::programEntryByte(int prog, int i)
{
    return m_model.programEntryByte(prog, i);
}

unsigned char CRemoteDevice::outChSettingE(int ch)
{
    return m_model.outChSettingE(ch);
}

unsigned char CRemoteDevice::outChSettingF(int ch)
{
    return m_model.outChSettingF(ch);
}

unsigned char CRemoteDevice::outChLevel(int ch)
{
    return m_model.outChLevel(ch);
}

unsigned char CRemoteDevice::outChSettingG(int ch)
{
    return m_model.outChSettingG(ch);
}

unsigned char CRemoteDevice::outChSettingH(int ch)
{
    return m_model.outChSettingH(ch);
}

std::uint32_t CRemoteDevice::outChSettingI(int ch)
{
    return m_model.outChSettingI(ch);
}

unsigned char CRemoteDevice::inputInfoByte(int i)
{
    return m_model.inputInfoByte(i);
}

void CRemoteDevice::setHighPassFreqQuiet(int ch, int step)
{
    m_model.setHighPassFreqQuiet(ch, step);
}

void CRemoteDevice::setHighPassTypeQuiet(int ch, int type)
{
    m_model.setHighPassTypeQuiet(ch, type);
}

void CRemoteDevice::setLowPassFreqLocal(int ch, int step)
{
    m_model.setLowPassFreqLocal(ch, step);
}

void CRemoteDevice::setLowPassTypeLocal(int ch, int type)
{
    m_model.setLowPassTypeLocal(ch, type);
}

int CRemoteDevice::highPassFreq(int ch)
{
    return m_model.highPassFreq(ch);
}

int CRemoteDevice::highPassType(int ch)
{
    return m_model.highPassType(ch);
}

int CRemoteDevice::lowPassFreq(int ch)
{
    return m_model.lowPassFreq(ch);
}

int CRemoteDevice::lowPassType(int ch)
{
    return m_model.lowPassType(ch);
}

void CRemoteDevice::setPeqGainLocal(int ch, int band, int gain, unsigned char geq)
{
    m_model.setPeqGainLocal(ch, band, gain, geq);
}

void CRemoteDevice::setGeqGainLocal(int ch, int band, int gain)
{
    m_model.setGeqGainLocal(ch, band, gain);
}

void CRemoteDevice::setGeqGainNotify(int ch, int band, int gain)
{
    m_model.setGeqGainNotify(ch, band, gain);
}

void CRemoteDevice::setPeqBand(int ch, int band, int step, int gain, unsigned char q)
{
    m_model.setPeqBand(ch, band, step, gain, q);
}

int CRemoteDevice::peqFreq(int ch, int band)
{
    return m_model.peqFreq(ch, band);
}

int CRemoteDevice::peqGain(int ch, int band)
{
    return m_model.peqGain(ch, band);
}

unsigned char CRemoteDevice::peqQ(int ch, int band)
{
    return m_model.peqQ(ch, band);
}

unsigned char CRemoteDevice::peqType(int ch, int band)
{
    return m_model.peqType(ch, band);
}

unsigned char CRemoteDevice::peqBypass(int ch, int band)
{
    return m_model.peqBypass(ch, band);
}

int CRemoteDevice::geqGain(int ch, int band)
{
    return m_model.geqGain(ch, band);
}

unsigned char CRemoteDevice::eqMode(int ch)
{
    return m_model.eqMode(ch);
}

void CRemoteDevice::setEqMode(int ch, unsigned char mode)
{
    m_model.setEqMode(ch, mode);
}

unsigned char CRemoteDevice::eqBypass(int ch)
{
    return m_model.eqBypass(ch);
}

void CRemoteDevice::setEqBypass(int ch, unsigned char on)
{
    m_model.setEqBypass(ch, on);
}

void CRemoteDevice::resetPeq(int ch)
{
    m_model.resetPeq(ch);
}

unsigned char CRemoteDevice::outChSettingA(int ch)
{
    return m_model.outChSettingA(ch);
}

unsigned char CRemoteDevice::outChSettingB(int ch)
{
    return m_model.outChSettingB(ch);
}

unsigned char CRemoteDevice::outChSettingC(int ch)
{
    return m_model.outChSettingC(ch);
}

unsigned char CRemoteDevice::outChSettingD(int ch)
{
    return m_model.outChSettingD(ch);
}

void CRemoteDevice::setDeviceId(unsigned char id)
{
    m_model.setDeviceId(id);
}

void CRemoteDevice::setSystemFlag3(unsigned char v)
{
    m_model.setSystemFlag3(v);
}

void CRemoteDevice::setCurrentChannel(int ch)
{
    m_model.setCurrentChannel(ch);
}

void CRemoteDevice::setSelectedBand(int band)
{
    m_model.setSelectedBand(band);
}

void CRemoteDevice::setDanceMode(bool on)
{
    m_model.setDanceMode(on);
}

void CRemoteDevice::setManualMode(bool on)
{
    m_model.setManualMode(on);
}

void CRemoteDevice::setSelectedGeqBand(int band)
{
    m_model.setSelectedGeqBand(band);
}

void CRemoteDevice::setLinkMode(unsigned char on)
{
    m_model.setLinkMode(on);
}

void CRemoteDevice::setSystemFlag13(unsigned char v)
{
    m_model.setSystemFlag13(v);
}

unsigned char CRemoteDevice::danceMode()
{
    return m_model.danceMode();
}

unsigned char CRemoteDevice::manualMode()
{
    return m_model.manualMode();
}

unsigned char CRemoteDevice::isOnline()
{
    return m_model.isOnline();
}

unsigned char CRemoteDevice::lockState()
{
    return m_model.lockState();
}

unsigned char CRemoteDevice::deviceId()
{
    return m_model.deviceId();
}

unsigned char CRemoteDevice::systemFlag3()
{
    return m_model.systemFlag3();
}

unsigned char CRemoteDevice::currentChannel()
{
    return m_model.currentChannel();
}

unsigned char CRemoteDevice::selectedBand()
{
    return m_model.selectedBand();
}

unsigned char CRemoteDevice::selectedGeqBand()
{
    return m_model.selectedGeqBand();
}

unsigned char CRemoteDevice::linkMode()
{
    return m_model.linkMode();
}

unsigned char CRemoteDevice::systemFlag12()
{
    return m_model.systemFlag12();
}

unsigned char CRemoteDevice::systemFlag13()
{
    return m_model.systemFlag13();
}

void CRemoteDevice::programName(int prog, unsigned char *out)
{
    m_model.programName(prog, out);
}

bool CRemoteDevice::isProgramUsed(int prog)
{
    return m_model.isProgramUsed(prog);
}

bool CRemoteDevice::openProgramFile(const QString &path, int mode)
{
    return m_model.openProgramFile(path, mode);
}

void CRemoteDevice::closeProgramFile()
{
    m_model.closeProgramFile();
}

void CRemoteDevice::programRecord(int prog, int rec, unsigned char *out)
{
    m_model.programRecord(prog, rec, out);
}

void CRemoteDevice::setProgramRecord(int prog, int rec, const unsigned char *src)
{
    m_model.setProgramRecord(prog, rec, src);
}

void CRemoteDevice::setPeqBandPackedBypass(int ch, int band, int freqGain, int qType)
{
    m_model.setPeqBandPackedBypass(ch, band, freqGain, qType);
}

void CRemoteDevice::setPeqBandBothSets(int ch, int band, int freqGain, int qType, int freqGainAlt, int qTypeAlt)
{
    m_model.setPeqBandBothSets(ch, band, freqGain, qType, freqGainAlt, qTypeAlt);
}

PeqBandBytes CRemoteDevice::peqBandRecord(int ch, int band)
{
    return m_model.peqBandRecord(ch, band);
}

void CRemoteDevice::applyParameterImage()
{
    m_model.applyParameterImage();
}

void CRemoteDevice::setSetupByteChecked(int index, int value)
{
    m_model.setSetupByteChecked(index, value);
}

void CRemoteDevice::setAuxByte(int index, unsigned char value)
{
    m_model.setAuxByte(index, value);
}

unsigned char CRemoteDevice::setupByte(int index)
{
    return m_model.setupByte(index);
}

unsigned char CRemoteDevice::auxByte(int index)
{
    return m_model.auxByte(index);
}

unsigned char CRemoteDevice::busyCount()
{
    return m_model.busyCount();
}

void CRemoteDevice::setBusyCount(unsigned char v)
{
    m_model.setBusyCount(v);
}

int CRemoteDevice::counter()
{
    return m_model.counter();
}

void CRemoteDevice::setCounter(int v)
{
    m_model.setCounter(v);
}

void CRemoteDevice::incCounter()
{
    m_model.incCounter();
}

void CRemoteDevice::decCounter()
{
    m_model.decCounter();
}

void CRemoteDevice::appendName17(int i, QString &text)
{
    m_model.appendName17(i, text);
}

void CRemoteDevice::setName17(int i, const unsigned char *src)
{
    m_model.setName17(i, src);
}

void CRemoteDevice::programChunk(int prog, int chunk, unsigned char *out)
{
    m_model.programChunk(prog, chunk, out);
}

void CRemoteDevice::setProgramChunkByte(int prog, int chunk, int i, unsigned char b)
{
    m_model.setProgramChunkByte(prog, chunk, i, b);
}

int CRemoteDevice::busyLevel()
{
    return m_model.busyLevel();
}

void CRemoteDevice::setBusyLevel(int v)
{
    m_model.setBusyLevel(v);
}

unsigned char CRemoteDevice::dataReceivedMark()
{
    return m_model.dataReceivedMark();
}

unsigned char CRemoteDevice::miscByte1()
{
    return m_model.miscByte1();
}

unsigned char CRemoteDevice::miscByte2()
{
    return m_model.miscByte2();
}

unsigned char CRemoteDevice::miscByte5()
{
    return m_model.miscByte5();
}

unsigned char CRemoteDevice::miscByte4()
{
    return m_model.miscByte4();
}

unsigned char CRemoteDevice::miscByte6()
{
    return m_model.miscByte6();
}

unsigned char CRemoteDevice::miscByte3()
{
    return m_model.miscByte3();
}

unsigned char *CRemoteDevice::setupRecord(unsigned char *out)
{
    return m_model.setupRecord(out);
}

unsigned char *CRemoteDevice::irKeyTable(unsigned char *out)
{
    return m_model.irKeyTable(out);
}

unsigned char *CRemoteDevice::rs232Table(unsigned char *out)
{
    return m_model.rs232Table(out);
}

unsigned char CRemoteDevice::language()
{
    return m_model.language();
}

unsigned char *CRemoteDevice::currentProgramImage(unsigned char *out, int a1)
{
    return m_model.currentProgramImage(out, a1);
}

unsigned char *CRemoteDevice::statusRecord(unsigned char *out)
{
    return m_model.statusRecord(out);
}

void CRemoteDevice::setStatusByte(int type, unsigned char value)
{
    m_model.setStatusByte(type, value);
}

unsigned char CRemoteDevice::miscByte0()
{
    return m_model.miscByte0();
}

int CRemoteDevice::linkedChannel(int ch)
{
    return m_model.linkedChannel(ch);
}

// Ignored by the proxy: what they would set is the unit's own business, or
// nothing uses it.

void CRemoteDevice::reservedA(int)
{
}

void CRemoteDevice::setInputGain(int, int)
{
}

void CRemoteDevice::setInputLink(int)
{
}

void CRemoteDevice::setOutChSettingE(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingF(int, unsigned char)
{
}

void CRemoteDevice::setOutChLevel(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingG(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingH(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingI(int, std::uint32_t)
{
}

void CRemoteDevice::setOutChSettingA(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingB(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingC(int, unsigned char)
{
}

void CRemoteDevice::setOutChSettingD(int, unsigned char)
{
}

void CRemoteDevice::setOnline(unsigned char)
{
}

void CRemoteDevice::setLockState(unsigned char, int)
{
}

void CRemoteDevice::setSystemFlag12(int, int, int)
{
}

void CRemoteDevice::setProgramName(int, const unsigned char *)
{
}

void CRemoteDevice::storeProgram(int, const unsigned char *)
{
}

void CRemoteDevice::recallProgram(int)
{
}

void CRemoteDevice::clearProgramUsed(int)
{
}

void CRemoteDevice::reservedC()
{
}

void CRemoteDevice::reservedG(int)
{
}

void CRemoteDevice::resetDefaults()
{
}

void CRemoteDevice::copyChannel(int, int)
{
}

// The unit holds the programs, so the proxy's program files succeed
// without touching a file.

bool CRemoteDevice::readProgramFromFile(int)
{
    return true;
}

bool CRemoteDevice::writeProgramToFile(int)
{
    return true;
}

bool CRemoteDevice::readAllProgramsFromFile()
{
    return true;
}

bool CRemoteDevice::writeAllProgramsToFile()
{
    return true;
}

void CRemoteDevice::disconnectOnClose()
{
    sendDisconnect();
}
