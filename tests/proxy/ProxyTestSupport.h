#pragma once

#include "DeviceMessage.h"
#include "ICommStatus.h"
#include "IDISPWIDGET.h"
#include "IPROTOCOL.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class IDEVICE;

// Records what the proxy posts instead of sending it.
class RecordingProtocol : public IPROTOCOL
{
public:
    void setSerialPort(ISerialPort *port) override { m_port = port; }
    ISerialPort *serialPort() const override { return m_port; }
    void addListener(IProtocolEvent *) override {}
    void removeListener(IProtocolEvent *) override {}
    bool postMessage(std::unique_ptr<DeviceMessage> m) override
    {
        if (refusing)
            return false;
        posted.push_back(std::move(m));
        return true;
    }
    // Recorded in the order posted, as the rest.
    bool postNext(std::unique_ptr<DeviceMessage> m) override { return postMessage(std::move(m)); }
    QMutex &exchangeLock() override { return m_lock; }
    void watchLine() override {}
    bool shutdown(unsigned long) override { return true; }
    bool isBusy() const override { return busy; }

    std::unique_ptr<DeviceMessage> take();
    std::vector<std::unique_ptr<DeviceMessage>> posted;
    // Refuses every post, as a full queue does.
    bool refusing = false;
    // Says its queue never empties.
    bool busy = false;

private:
    ISerialPort *m_port = nullptr;
    QMutex m_lock; // stands in for the exchange lock; never contended here
};

// Collects the link status texts from any thread.
class RecordingStatus : public ICommStatus
{
public:
    void showStatusText(const QString &text) override;
    QStringList texts() const;
    void clear();

private:
    // Protects m_texts.
    mutable QMutex m_lock;
    QStringList m_texts;
};

// A display listener as the pages build one: dispRefresh only emits, so a
// broadcast from the protocol thread arrives queued on the GUI thread.
class RefreshRecorder : public QObject, public IDISPWIDGET
{
    Q_OBJECT
public:
    struct Event
    {
        int cmd;
        int arg1;
        int arg2;
        bool onOwnThread;
    };

    explicit RefreshRecorder(IDEVICE *device);
    ~RefreshRecorder() override;

    void dispRefresh(int cmd, int arg1, int arg2) override;
    void dispTimeOut() override {}

    // GUI thread only.
    QVector<Event> events;
    int count(int cmd) const;
    QVector<Event> of(int cmd) const;
    bool allOnOwnThread() const;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);

private:
    void onRefresh(int cmd, int arg1, int arg2);
    IDEVICE *m_device;
};

// Marks a message as answered with the given reply data.
void answer(DeviceMessage &m, const std::vector<std::uint8_t> &reply);
// Marks a message as failed (no reply in time).
void fail(DeviceMessage &m);
std::vector<std::uint8_t> pattern(int size, int seed);
