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
#define VD_FORWARD(ret, name, params, args) \
    ret CRemoteDevice::name params { return m_model.name args; }
#include "ModelForwards.inc"
#undef VD_FORWARD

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
    // The goodbye is the last the unit hears: nothing queued goes after it.
    disconnectAtOnce();
}
