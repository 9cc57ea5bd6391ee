#pragma once

#include "CExchange.h"
#include "IPROTOCOL.h"

#include <QMutex>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// Exchanges queued messages on a thread of its own, one at a time, and hands
// each finished message to the listeners. The thread runs only while the
// queue holds messages: it ends when it finds the queue empty and the next
// post starts it again.
class CProtocol : public QThread, public IPROTOCOL
{
public:
    static constexpr int MaxQueued = 12;

    CProtocol();
    ~CProtocol() override;

    void setSerialPort(ISerialPort *port) override;
    ISerialPort *serialPort() const override;
    void addListener(IProtocolEvent *listener) override;
    void removeListener(IProtocolEvent *listener) override;
    bool postMessage(std::unique_ptr<DeviceMessage> m) override;
    bool postNext(std::unique_ptr<DeviceMessage> m) override;
    QMutex &exchangeLock() override;
    void watchLine() override;
    bool shutdown(unsigned long timeoutMs) override;
    DroppedSends dropQueued() override;

    // Messages waiting (the one being exchanged is not counted).
    int queuedCount() const;
    // True while the thread has work or is finishing it.
    bool isBusy() const override;

protected:
    void run() override;

private:
    bool post(std::unique_ptr<DeviceMessage> m, bool first);
    bool pauseMs(unsigned ms);
    void notifyListeners(std::unique_ptr<DeviceMessage> &m);
    // Tells the listeners once about a port whose device has gone.
    void reportLoss(ISerialPort *port);
    QVector<IProtocolEvent *> listenerSnapshot() const;

    // Held while a try writes its frame and while it reads or reopens the
    // port; anyone else who opens, closes or renumbers the port takes it too.
    QMutex m_exchangeLock;
    // Protects m_queue and m_active; never held during an exchange.
    mutable QMutex m_queueLock;
    std::deque<std::unique_ptr<DeviceMessage>> m_queue;
    bool m_active = false;
    // Protects m_listeners (set up before the first post).
    mutable QMutex m_listenerLock;
    QVector<IProtocolEvent *> m_listeners;
    // Protects nothing but the wake-up of pauses at shutdown or a drop.
    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    std::atomic<bool> m_stopping{false};
    // Set by a drop, cleared when the next message is taken from the queue:
    // ends the pauses of the exchange that was under way.
    std::atomic<bool> m_dropping{false};
    std::atomic<ISerialPort *> m_port{nullptr};
    // Set once a loss was reported, cleared when the port is usable again.
    std::atomic<bool> m_lossReported{false};
    CExchange m_exchange;
};
