#pragma once

#include "FlowPace.h"
#include "MainLink.h"
#include "PortOpenFailure.h"

#include <QString>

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
// disconnects instead, as closing the window does. Runs on the GUI thread; every wait processes events so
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

    enum class Failure { None, NoPort, NoDevice, Version, DataError, ReadFailed };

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
    // Sends one read and waits until its own exchange has ended, asking
    // again a few times while nothing came back of it; true when its reply
    // went into the model.
    bool readAndWait(std::uint8_t command, int (IDEVICE::*send)(), int limitMs);
    // How one ask of a read ended: its reply stored, its exchange over
    // without one, or nothing to wait for (not posted, no session, stuck).
    enum class ReadEnd { Stored, Unanswered, NotAsked };
    ReadEnd readOnce(std::uint8_t command, int (IDEVICE::*send)(), int limitMs);
    // The proxy's session on the main link, which tells how each exchange
    // ended; null without a proxy.
    ILinkSession *session() const { return m_host.link.session; }
    // Whether the session ended by itself (and said so) since the run began.
    bool sessionLostMeanwhile() const;
    QString portReason(int port, const QString &path, PortOpenFailure failure) const;
    // When a disconnect clears the lock flags: the button's own disconnect
    // has cleared them at the click, the failures clear them once the port
    // is open.
    enum class LockClear { Never, AfterOpen };
    void disconnectUnit(LockClear clear, int waitMs);
    // The user's 断开: the session ends as the window's close ends it.
    void sayGoodbye();
    void closeMainPortWhenIdle();
    void endSteps();
    // detail, when given, is a second line under the failure's text.
    void fail(Failure failure, const QString &detail = {});
    bool onlineNow() const;
    // Whether the main link still has an exchange running or waiting.
    bool mainLinkBusy() const;
    // The main link's port, used outside the protocol's exchanges only.
    template <typename F>
    auto withMainPort(F f) const;

    IDEVICE *device() const { return m_host.device; }
    // The fixed pauses between the steps and the looks of the reply polls;
    // the polls' limits stay at their real length.
    FlowPace::Waits pace() const;

    Host m_host;
    std::unique_ptr<QProgressDialog> m_progress;
    std::uint8_t m_foundMark = 0;
    int m_foundPort = 0;
    bool m_busyCursor = false;
    bool m_versionFailed = false;
    bool m_linkFailed = false;
    // What a failed read of the unit's data says; empty when none failed.
    QString m_readFailed;
    std::uint32_t m_lostSessionsAtStart = 0;
    // The click came while online: this run disconnects.
    bool m_wasOnline = false;
};
