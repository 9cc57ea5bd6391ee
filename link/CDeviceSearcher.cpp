/*
 * Walks the ports that open, one probe at a time, until one answers. startSearch() rebuilds the
 * list and posts the first probe; each finished probe then comes back to onProtocolEvent(), which
 * reports the outcome or opens the next port and posts again. The walk is thus a chain of events
 * rather than a loop, and keeps its place in m_currentPort, m_pass and m_walkBegan. Renumbering,
 * opening and closing the port happen under the protocol's exchange lock, so they never cut into
 * an exchange that holds it.
 */
#include "CDeviceSearcher.h"

#include "CProtocol.h"
#include "CWinSerialPort.h"
#include "PortTable.h"
#include "DeviceMessage.h"
#include "IDEVICE.h"

#include <QMutexLocker>

#include <chrono>

namespace {

// The search texts: English, and the Chinese the program shows while the
// model's language code is non-zero.
struct SearchText
{
    const char *english;
    const char *chinese;
};

constexpr SearchText probingText {"Search Device on Port %1......", "查找设备在COM%1"};
constexpr SearchText foundText {"Searched on Port %1", "发现设备在COM%1."};
constexpr SearchText noDeviceText {"No Device.", "没有发现设备."};

constexpr unsigned long DestructorJoinMs = 5000;

std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CDeviceSearcher::CDeviceSearcher(IDEVICE *device, FoundCallback onFound)
    : m_device(device)
    , m_onFound(std::move(onFound))
    , m_port(std::make_unique<CWinSerialPort>()), m_protocol(std::make_unique<CProtocol>())
{
    m_protocol->addListener(this);
    enumeratePorts();
    m_protocol->setSerialPort(m_port.get());
}

CDeviceSearcher::~CDeviceSearcher()
{
    shutdown(DestructorJoinMs);
}

bool CDeviceSearcher::shutdown(unsigned long timeoutMs)
{
    return m_protocol->shutdown(timeoutMs);
}

void CDeviceSearcher::setStatusSink(ICommStatus *sink)
{
    m_sink.set(sink);
}

void CDeviceSearcher::showText(const char *english, const char *chinese, int port) const
{
    IDEVICE *device = m_device;
    const bool chineseForm = !device || device->language() != 0;
    QString text = chineseForm ? QString::fromUtf8(chinese) : QString::fromLatin1(english);
    // The texts without a port number have no %1 to fill, and arg() would warn about that.
    if (port >= 0)
        text = text.arg(port);
    m_sink.show(text);
}

bool CDeviceSearcher::reopenPortAs(int n)
{
    // One lock covers both calls, so no exchange can get in between the new number and the
    // opening.
    QMutexLocker hold(&m_protocol->exchangeLock());
    m_port->setPortNumber(n);
    return m_port->openPort();
}

void CDeviceSearcher::closePort()
{
    QMutexLocker hold(&m_protocol->exchangeLock());
    m_port->closePort();
}

void CDeviceSearcher::enumeratePorts()
{
    PortProblem problem;
    for (int n = PortTable::FirstPort; n <= PortTable::LastPort; ++n) {
        // Taken anew for each number, so that others waiting for the lock get a turn during the
        // long scan.
        QMutexLocker hold(&m_protocol->exchangeLock());
        m_port->setPortNumber(n);
        if (m_port->openPort()) {
            m_found.addIfAbsent(n);
            m_port->closePort();
        } else {
            m_found.remove(n);
            // A number the table does not name is no port the user has.
            const PortOpenFailure failure = m_port->lastOpenFailure();
            if (failure != PortOpenFailure::NotInTable && PortOpenFailures::tellsMore(failure, problem.failure))
                problem = {n, CWinSerialPort::devicePath(n), failure};
        }
    }
    m_problem = problem;
    QMutexLocker hold(&m_protocol->exchangeLock());
    m_port->closePort();
    m_port->setPortNumber(PortTable::LastPort);
}

bool CDeviceSearcher::startProbe()
{
    if (!m_protocol)
        return false;
    // Pass and start time are set before the post, because the answer is handled on the protocol's
    // thread and nextPort() reads both there.
    m_pass = 1;
    m_walkBegan = steadyMs();
    showText(probingText.english, probingText.chinese, m_port->portNumber());
    postProbe();
    return true;
}

void CDeviceSearcher::postProbe()
{
    m_protocol->postMessage(
        DeviceMessage::create(ProbeCommand, 1, nullptr, 0, 0, ProbeWaitMs, ProbeTries));
}

int CDeviceSearcher::nextPort()
{
    const int next = m_found.next(m_currentPort);
    // With ports 3 and 5 listed, a miss on 5 at 400 ms starts pass 2 at port 3; the same miss at
    // 1600 ms, or on pass 4, returns 0 and ends the walk.
    if (next != 0 || m_pass >= WalkPasses || steadyMs() - m_walkBegan >= NewPassWithinMs)
        return next;
    ++m_pass;
    return m_found.first();
}

bool CDeviceSearcher::startSearch()
{
    enumeratePorts();
    const int first = m_found.first();
    // Nothing is posted when no port opens, so no event or text follows; the caller has only this
    // false to go by.
    if (first == 0)
        return false;
    m_currentPort = first;
    // A port that no longer opens fails its probe's writes and the walk moves on.
    reopenPortAs(first);
    return startProbe();
}

void CDeviceSearcher::onProtocolEvent(std::unique_ptr<DeviceMessage> &m)
{
    if (!m)
        return;
    // Taken over before the command is looked at, so a message of another command is freed here
    // too.
    const std::unique_ptr<DeviceMessage> probe = std::move(m);
    if (probe->command != ProbeCommand)
        return;
    // Closed before the outcome is told, so the searcher no longer holds the port when m_onFound
    // runs.
    closePort();
    IDEVICE *device = m_device;
    if (probe->isComplete()) {
        if (device)
            device->setSearchState(1);
        if (m_onFound)
            m_onFound();
        showText(foundText.english, foundText.chinese, m_currentPort);
        return;
    }
    const int next = nextPort();
    // Stored even when it is 0, so currentPortNumber() gives 0 after a fruitless walk.
    m_currentPort = next;
    if (next == 0) {
        // The same state as on success: it marks the search as ended, while m_onFound runs only
        // for a unit that answered.
        if (device)
            device->setSearchState(1);
        showText(noDeviceText.english, noDeviceText.chinese);
        return;
    }
    // A listed port that no longer opens ends the search without a text;
    // the waiting flow runs out of time.
    if (reopenPortAs(next)) {
        // The status line names each port once, on the walk's first pass.
        if (m_pass == 1)
            showText(probingText.english, probingText.chinese, next);
        postProbe();
    }
}
