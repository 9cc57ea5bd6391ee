#pragma once

#include "MainLink.h"

#include <cstdint>
#include <functional>
#include <memory>

class QProgressDialog;
class IDEVICE;
class QPushButton;
class QWidget;

// One run of the connect button: find the unit's port through the searcher,
// open the main link on it, connect, check the unit's software version, read
// the setup block, the RS-232 table, the infrared table and the current
// program, and end online, or offline with a message. While online, a run
// disconnects instead. Runs on the GUI thread; every wait processes events so
// that the replies' refreshes arrive meanwhile.
class CConnectFlow
{
public:
    // What the flow needs of the tool bar that runs it.
    struct Host {
        IDEVICE *device = nullptr;
        MainLink link;
        QWidget *messageParent = nullptr;
        QPushButton *button = nullptr;
        std::function<void(bool online)> setOnlineLook;
        std::function<std::uint8_t()> dataErrorMark;
        std::function<bool(int program)> readProgram;
        // Clears the data-error mark and arms the program entry read.
        std::function<void()> prepare;
    };

    enum class Failure { None, NoPort, NoDevice, Version, DataError };

    explicit CConnectFlow(Host host);
    ~CConnectFlow();

    void run();

private:
    bool findPort();
    bool waitForUnit();
    void connectAndRead();
    bool openMainPort();
    // Sends the connect request; true once its reply made the unit online.
    bool awaitConnectReply();
    void readUnit();
    // When the lock flags are cleared in a disconnect: the button's own
    // disconnect clears them first, the failures once the port is open.
    enum class LockClear { Never, First, AfterOpen };
    void disconnectUnit(LockClear clear, unsigned waitMs);
    void endSteps();
    void fail(Failure failure);
    bool onlineNow() const;
    // Whether the main link still has an exchange running or waiting.
    bool mainLinkBusy() const;
    // The main link's port, used outside the protocol's exchanges only.
    template <typename F>
    auto withMainPort(F f) const;

    IDEVICE *device() const { return m_host.device; }

    Host m_host;
    std::unique_ptr<QProgressDialog> m_progress;
    std::uint8_t m_foundMark = 0;
    int m_foundPort = 0;
    bool m_busyCursor = false;
    bool m_versionFailed = false;
    bool m_linkFailed = false;
};
