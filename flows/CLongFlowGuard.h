#pragma once

class IDEVICE;

// Held for the whole run of a long flow (connecting, reading program entries,
// the theatre switch). Only one such flow runs at a time in a session with
// the unit, and the device keeps which: a guard made while another on the
// same device is held is not acquired, and its flow must not start. When an
// acquired guard goes, the busy level it found is put back, however the flow
// ended.
class CLongFlowGuard
{
public:
    explicit CLongFlowGuard(IDEVICE *device);
    ~CLongFlowGuard();
    CLongFlowGuard(const CLongFlowGuard &) = delete;
    CLongFlowGuard &operator=(const CLongFlowGuard &) = delete;

    bool acquired() const { return m_acquired; }
    static bool isRunning(IDEVICE *device);

    // The window is closing: the running flow ends at its next step and
    // nothing shows a box any more (a stopped read may still end the line).
    // Forgotten when the next flow starts.
    static void requestStop(IDEVICE *device);
    static bool stopRequested(IDEVICE *device);
    // Whether a flow takes its next step: the session is on (a lost line
    // ends it) and nobody asked the flow to stop.
    static bool goesOn(IDEVICE *device);

private:
    IDEVICE *m_device;
    int m_previousLevel = 0;
    bool m_acquired = false;
};
