#pragma once

#include "IDISPWIDGET.h"

class IDEVICE;
class QObject;

// The base of every panel, page and unit dialog that shows the unit. It
// registers with the device when built and unregisters when destroyed, and
// runs the handlers on the listener's own (GUI) thread: a broadcast made
// there is handled at once, one made on another thread (the protocol's
// replies) is queued to it. Derive after the QObject base, so that the
// registration ends before the object is torn down.
class CDisplayListener : public IDISPWIDGET
{
public:
    ~CDisplayListener() override;
    CDisplayListener(const CDisplayListener &) = delete;
    CDisplayListener &operator=(const CDisplayListener &) = delete;

    void dispRefresh(int cmd, int arg1, int arg2) final;
    void dispTimeOut() final;

    // The device this listener shows and edits.
    IDEVICE *device() const { return m_device; }

    // The device listeners built without one show: the top layer sets it
    // once at start-up, before the window is built.
    static void setDefaultDevice(IDEVICE *device);
    static IDEVICE *defaultDevice();

    // The handlers, always on the listener's thread.
    virtual void onRefresh(int cmd, int arg1, int arg2) = 0;
    virtual void onTimeOut() {}

protected:
    // `self` is the listener itself as a QObject; the device is the default
    // one unless one is given.
    explicit CDisplayListener(QObject *self, IDEVICE *device = nullptr);

private:
    template <typename Call>
    void onOwnThread(Call call);

    QObject *m_self;
    IDEVICE *m_device;
};
