#include "CProtocol.h"

#include "DeviceMessage.h"
#include "IProtocolEvent.h"
#include "ISerialPort.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <chrono>

namespace {
// How long the destructor waits for an exchange to notice the stop.
constexpr unsigned long DestructorJoinMs = 5000;
} // namespace

CProtocol::CProtocol() : m_exchange([this](unsigned ms) { return pauseMs(ms); }) {}

CProtocol::~CProtocol()
{
    if (!shutdown(DestructorJoinMs))
        wait(); // destroying a running QThread is fatal; pauses end at once now
}

void CProtocol::setSerialPort(ISerialPort *port)
{
    m_port = port;
}

ISerialPort *CProtocol::serialPort() const
{
    return m_port;
}

void CProtocol::addListener(IProtocolEvent *listener)
{
    QMutexLocker lock(&m_listenerLock);
    m_listeners.append(listener);
}

void CProtocol::removeListener(IProtocolEvent *listener)
{
    QMutexLocker lock(&m_listenerLock);
    m_listeners.removeOne(listener);
}

QMutex &CProtocol::exchangeLock()
{
    return m_exchangeLock;
}

int CProtocol::queuedCount() const
{
    QMutexLocker lock(&m_queueLock);
    return static_cast<int>(m_queue.size());
}

bool CProtocol::isBusy() const
{
    QMutexLocker lock(&m_queueLock);
    return m_active;
}

bool CProtocol::postMessage(std::unique_ptr<DeviceMessage> m)
{
    return post(std::move(m), false);
}

bool CProtocol::postNext(std::unique_ptr<DeviceMessage> m)
{
    return post(std::move(m), true);
}

bool CProtocol::post(std::unique_ptr<DeviceMessage> m, bool first)
{
    if (!m)
        return false;
    QMutexLocker lock(&m_queueLock);
    if (m_stopping || m_queue.size() >= std::size_t(MaxQueued))
        return false; // m is freed unsent
    if (first)
        m_queue.push_front(std::move(m));
    else
        m_queue.push_back(std::move(m));
    if (!m_active) {
        m_active = true;
        // A thread that has just decided to end may still be unwinding;
        // start() would be ignored until it has.
        wait();
        start();
    }
    return true;
}

void CProtocol::watchLine()
{
    ISerialPort *port = m_port;
    if (!port || !m_exchangeLock.tryLock())
        return; // an exchange is under way and looks at the line itself
    if (port->isOpen())
        port->checkLine();
    m_exchangeLock.unlock();
    reportLoss(port);
}

void CProtocol::reportLoss(ISerialPort *port)
{
    if (!port || !port->isLost()) {
        m_lossReported = false;
        return;
    }
    if (m_lossReported.exchange(true))
        return;
    for (IProtocolEvent *l : listenerSnapshot())
        l->onLineLost();
}

bool CProtocol::shutdown(unsigned long timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopWake.notify_all();
    std::deque<std::unique_ptr<DeviceMessage>> dropped;
    {
        QMutexLocker lock(&m_queueLock);
        dropped.swap(m_queue);
    }
    if (QThread::currentThread() == this)
        return false; // a listener cannot join its own thread
    return wait(QDeadlineTimer(qint64(timeoutMs)));
}

bool CProtocol::pauseMs(unsigned ms)
{
    std::unique_lock<std::mutex> lock(m_stopMutex);
    return !m_stopWake.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return m_stopping.load() || m_dropping.load(); });
}

DroppedSends CProtocol::dropQueued()
{
    std::deque<std::unique_ptr<DeviceMessage>> dropped;
    {
        QMutexLocker lock(&m_queueLock);
        dropped.swap(m_queue);
        {
            std::lock_guard<std::mutex> stop(m_stopMutex);
            m_dropping = m_active;
        }
    }
    m_stopWake.notify_all();
    // The queue holds its requests in the order they were numbered.
    DroppedSends numbered;
    for (const std::unique_ptr<DeviceMessage> &m : dropped) {
        if (m->sequence == 0)
            continue;
        numbered.first = numbered.first ? std::min(numbered.first, m->sequence) : m->sequence;
        numbered.last = std::max(numbered.last, m->sequence);
    }
    return numbered;
}

QVector<IProtocolEvent *> CProtocol::listenerSnapshot() const
{
    QMutexLocker lock(&m_listenerLock);
    return m_listeners;
}

void CProtocol::notifyListeners(std::unique_ptr<DeviceMessage> &m)
{
    for (IProtocolEvent *l : listenerSnapshot()) {
        if (m_stopping)
            return;
        l->onProtocolEvent(m);
    }
}

void CProtocol::run()
{
    for (;;) {
        std::unique_ptr<DeviceMessage> m;
        {
            QMutexLocker lock(&m_queueLock);
            if (m_queue.empty() || m_stopping) {
                // Decided under the lock, so a post made now starts a new run.
                m_active = false;
                return;
            }
            m = std::move(m_queue.front());
            m_queue.pop_front();
            // Posted after a drop: its own exchange runs whole.
            m_dropping = false;
        }
        ISerialPort *port = m_port;
        m_exchange.exchange(*m, port, m_exchangeLock);
        // The loss is told before the failed message, so the listeners take
        // it for what it is.
        reportLoss(port);
        m->lineLost = port && port->isLost();
        notifyListeners(m);
    }
}
