#pragma once

#include "IDISPWIDGET.h"

#include <atomic>

class IDEVICE;
class QObject;

// The base of every panel, page and unit dialog that shows the unit. It
// registers with the device when built and unregisters when destroyed. Its
// handlers run on the listener's own (GUI) thread: the list queues a
// broadcast made on another thread (the protocol's replies) to `self`.
// Derive after the QObject base, so that the registration ends before the
// object is torn down.
class CDisplayListener : public IDISPWIDGET
{
public:
    ~CDisplayListener() override;
    CDisplayListener(const CDisplayListener &) = delete;
    CDisplayListener &operator=(const CDisplayListener &) = delete;

    void dispRefresh(int cmd, int arg1, int arg2) final;
    void dispTimeOut() final;
    bool watchesEveryTick() const final { return m_everyTick.load(std::memory_order_relaxed); }
    QObject *threadHome() const final { return m_self; }

    // The device this listener shows and edits.
    IDEVICE *device() const { return m_device; }

    // The handlers, always on the listener's thread. The tick handler runs
    // only on ticks after something raised the tick's demand (see
    // TickDemand); with nothing raised the listener is not called.
    virtual void onRefresh(int cmd, int arg1, int arg2) = 0;
    virtual void onTimeOut() {}
    // On every tick, raised or not, for a listener that asked for it: what
    // must be watched while nothing happens (the idle line). Runs first.
    virtual void onEveryTick() {}

protected:
    // `self` is the listener itself as a QObject; `device` is the one it
    // shows, given by whoever builds it, never null (a widget finds it as
    // WindowContext in services/ tells).
    CDisplayListener(QObject *self, IDEVICE *device);

    // Whether onEveryTick runs on every tick.
    void watchEveryTick(bool on);

private:
    QObject *m_self;
    IDEVICE *m_device;
    // The tick demand this listener's last tick saw; zero runs the first one.
    std::atomic<unsigned> m_tickSeen{0};
    std::atomic<bool> m_everyTick{false};
};
