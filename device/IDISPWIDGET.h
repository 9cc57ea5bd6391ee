#pragma once

class QObject;

// A display listener: every panel, page and unit dialog that shows the unit's
// state. The model calls it for each refresh broadcast and each 50 ms tick.
class IDISPWIDGET
{
public:
    virtual ~IDISPWIDGET() = default;
    virtual void dispRefresh(int cmd, int arg1, int arg2) = 0;
    virtual void dispTimeOut() = 0;
    // Whether the listener wants every tick, even one nothing raised (see
    // TickDemand); the others are skipped on such a tick. One that cannot
    // tell what it waits for gets them all.
    virtual bool watchesEveryTick() const { return true; }
    // The object whose thread the listener lives on, if it has one. A
    // broadcast made on another thread is queued to it rather than calling
    // the listener there, where its destructor may be running. Asked once,
    // when the listener registers.
    virtual QObject *threadHome() const { return nullptr; }
};
