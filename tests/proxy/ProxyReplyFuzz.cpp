// Feeds arbitrary finished messages to the proxy's reply handling. Input: a
// run of records, each: request command, flags (bit 0 complete, bit 1 start
// a program read of the first reply byte first), reply length, then up to
// that many reply bytes.
#include "CRemoteDevice.h"
#include "DeviceMessage.h"
#include "ICommStatus.h"
#include "IPROTOCOL.h"

#include <QMutex>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class DiscardingProtocol : public IPROTOCOL
{
public:
    void setSerialPort(ISerialPort *) override {}
    ISerialPort *serialPort() const override { return nullptr; }
    void addListener(IProtocolEvent *) override {}
    void removeListener(IProtocolEvent *) override {}
    bool postMessage(std::unique_ptr<DeviceMessage>) override { return true; }
    bool postNext(std::unique_ptr<DeviceMessage>) override { return true; }
    QMutex &exchangeLock() override { return m_lock; }
    void watchLine() override {}
    bool shutdown(unsigned long) override { return true; }
    bool isBusy() const override { return false; }

private:
    QMutex m_lock; // never contended: nothing is exchanged
};

class DiscardingStatus : public ICommStatus
{
public:
    void showStatusText(const QString &text) override { m_chars += text.size(); }

private:
    qsizetype m_chars = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    DiscardingProtocol protocol;
    DiscardingStatus status;
    CRemoteDevice device;
    device.setProtocol(&protocol);
    device.setCommStatus(&status);

    std::size_t at = 0;
    while (at + 3 <= size) {
        auto m = std::make_unique<DeviceMessage>();
        m->command = data[at];
        const std::uint8_t flags = data[at + 1];
        m->replyLength = data[at + 2];
        at += 3;
        const std::size_t n = std::min<std::size_t>(m->replyLength, size - at);
        std::copy(data + at, data + at + n, m->replyData.begin());
        at += n;
        m->replyCommand = m->command;
        m->rxState = (flags & 1) ? RxState::Complete : RxState::Idle;
        m->error = (flags & 1) ? 0 : 1;
        if (flags & 2)
            device.readProgramFromDevice(m->replyData[0], 0);
        device.onProtocolEvent(m);
    }
    return 0;
}
