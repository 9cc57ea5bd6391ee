#pragma once

#include "CommStatusSlot.h"
#include "FoundPortList.h"
#include "IPortSearch.h"
#include "IProtocolEvent.h"
#include "PortOpenFailure.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CProtocol;
class CWinSerialPort;
class ICommStatus;
class IDEVICE;

// Finds the port the unit is on: keeps the list of ports that open and
// probes them one after another on a protocol and port of its own, so that
// a search runs beside the main link. The outcome goes to the device's
// search state and, on success, to the found-port callback (called on the
// searcher's protocol thread); progress and outcome texts go to the status
// sink.
class CDeviceSearcher : public IProtocolEvent, public IPortSearch
{
public:
    static constexpr std::uint8_t ProbeCommand = 0x01;
    static constexpr std::uint32_t ProbeWaitMs = 120;
    static constexpr std::uint8_t ProbeTries = 2;
    // A lost reply is not a missing unit: the walk goes over the listed
    // ports again, up to this many times in all, while it began less than
    // NewPassWithinMs ago (the connect flow waits 2.5 s for it). The first
    // pass keeps the pace of a single one.
    static constexpr int WalkPasses = 4;
    static constexpr std::int64_t NewPassWithinMs = 1500;

    using FoundCallback = std::function<void()>;

    // Creates the protocol and the port and enumerates the ports. Without a
    // device the texts are Chinese and no search state is kept.
    explicit CDeviceSearcher(IDEVICE *device = nullptr, FoundCallback onFound = {});
    // The finished probe; takes it over.
    void onProtocolEvent(std::unique_ptr<DeviceMessage> &m) override;
    ~CDeviceSearcher() override;
    void setStatusSink(ICommStatus *sink) override;

    // Tries COM1..COM100 and rebuilds the found-port list; leaves the
    // searcher's port closed and numbered 100.
    void enumeratePorts();
    // Starts a walk at the searcher's port: shows the probe text and posts
    // one probe there; the walk goes on by itself.
    bool startProbe();
    bool startSearch() override;

    const FoundPortList &foundPorts() const { return m_found; }

    PortProblem openProblem() const override { return m_problem; }
    int currentPortNumber() const override { return m_currentPort; }
    void setCurrentPortNumber(int n) { m_currentPort = n; }
    CWinSerialPort *port() const { return m_port.get(); }
    CProtocol *protocol() const { return m_protocol.get(); }

    // Stops the probe walk and joins its thread, waiting at most timeoutMs.
    bool shutdown(unsigned long timeoutMs);

private:
    void showText(const char *english, const char *chinese, int port = -1) const;
    // Opens, closes or renumbers the searcher's port outside an exchange.
    bool reopenPortAs(int n);
    void closePort();
    // Posts one probe on the searcher's port.
    void postProbe();
    // The port after the current one, over again from the first while
    // another pass may begin; 0 when the walk is over.
    int nextPort();

    IDEVICE *const m_device;
    const FoundCallback m_onFound;
    FoundPortList m_found;
    // Written and read on the thread that enumerates (the GUI thread).
    PortProblem m_problem;
    std::atomic<int> m_currentPort{0};
    // The walk's pass over the list, and when the walk began (steady ms).
    std::atomic<int> m_pass{0};
    std::atomic<std::int64_t> m_walkBegan{0};
    CommStatusSlot m_sink;
    std::unique_ptr<CWinSerialPort> m_port;
    // Declared last: destroyed first, so its thread is gone before the port.
    std::unique_ptr<CProtocol> m_protocol;
};
