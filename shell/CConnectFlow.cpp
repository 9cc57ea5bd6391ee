#include "CConnectFlow.h"

#include "FlowProgress.h"
#include "IDEVICE.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"
#include "RefreshCode.h"
#include "AppMark.h"
#include "StatusRecord.h"
#include "WarningBox.h"
#include "delayMs.h"
#include "CDeviceSearcher.h"
#include "CProtocol.h"
#include "CWinSerialPort.h"

#include <QApplication>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QPushButton>

namespace {
bool chinese(IDEVICE &device)
{
    return device.language() != 0;
}

struct FailureText {
    CConnectFlow::Failure failure;
    const char *chineseText;
    const char *chineseTitle;
    const char *englishText;
    const char *englishTitle;
};
const FailureText failureTexts[] = {
    {CConnectFlow::Failure::NoPort,
     "通讯端口未找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查是否有程序占用通讯端口。", "搜索设备",
     "No communication port had been find.", "Search Device"},
    {CConnectFlow::Failure::NoDevice,
     "设备没有找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查设备是否正常上电初始化完成。", "搜索设备",
     "No device had been find.", "Search Device"},
    {CConnectFlow::Failure::Version, "软件版本不对，请选择相对应的软件.", "搜索设备",
     "Software version is error.", "Search Device"},
    {CConnectFlow::Failure::DataError, "读取参数出错.", "连机", "Data is error.", "Online"},
};

// Marks above these count: the searcher's found mark, and a page's
// confirmation that its read arrived.
constexpr std::uint8_t foundThreshold = 90;
constexpr std::uint8_t confirmedThreshold = 20;
constexpr std::uint8_t dataErrorThreshold = 50;

constexpr int probeRounds = 100;
constexpr unsigned probeRoundMs = 25;
constexpr int openRetries = 20;
constexpr unsigned readWaitMs = 200;
// The connect reply may take as long as the protocol waits for it; past the
// first wait the flow goes on waiting while that exchange is still running,
// never longer than this.
constexpr int connectReplyLimitMs = 3000;
constexpr unsigned connectPollMs = 10;
constexpr unsigned disconnectWaitMs = 350;
// The disconnect reply clears the online flag once its exchange is over;
// the port is closed only after that (or after this long at most).
constexpr int disconnectSettleMs = 4000;
constexpr unsigned disconnectPollMs = 20;

void setProgress(QProgressDialog *p, int value)
{
    p->setValue(value);
}

void clearLockFlags(IDEVICE &device)
{
    device.setStatusByte(StatusRecord::LockFlagsA, 0);
    device.setStatusByte(StatusRecord::LockFlagsB, 0);
    device.broadcastRefresh(RefreshCode::Connected, 0, 0);
}
}

CConnectFlow::CConnectFlow(Host host)
    : m_host(std::move(host))
{
}

CConnectFlow::~CConnectFlow() = default;

bool CConnectFlow::onlineNow() const
{
    return device()->isOnline() > 0;
}

bool CConnectFlow::mainLinkBusy() const
{
    auto *protocol = dynamic_cast<CProtocol *>(m_host.link.protocol);
    return protocol && protocol->isBusy();
}

template <typename F>
auto CConnectFlow::withMainPort(F f) const
{
    QMutexLocker lock(&m_host.link.protocol->exchangeLock());
    return f(m_host.link.port);
}

void CConnectFlow::run()
{
    if (device()->isOnline() < 1) {
        device()->setCurrentChannel(0);
        device()->broadcastRefresh(RefreshCode::ChannelPage, 0, 0);
    }
    m_progress = createFlowProgress(chinese(*device()));
    m_host.prepare();
    m_host.button->setEnabled(false);
    replyMark().set(ReplyMark::Waiting);
    delayMs(30);
    replyMark().set(ReplyMark::Waiting);

    if (onlineNow()) {
        m_foundMark = ReplyMark::Found;
    } else {
        if (!findPort())
            return;
        if (!waitForUnit())
            return;
    }
    connectAndRead();
}

bool CConnectFlow::findPort()
{
    withMainPort([](ISerialPort *port) { port->setPortNumber(0); });
    delayMs(100);
    CDeviceSearcher *searcher = m_host.link.searcher;
    searcher->enumeratePorts();
    const int first = searcher->foundPorts().first();
    bool started = false;
    if (first != 0) {
        searcher->setCurrentPortNumber(first);
        {
            QMutexLocker lock(&searcher->protocol()->exchangeLock());
            searcher->port()->setPortNumber(first);
            searcher->port()->openPort();
        }
        started = searcher->startProbe();
    }
    if (started)
        return true;
    // Shown at once; the main port stays as it is.
    fail(Failure::NoPort);
    device()->setBusyLevel(0);
    m_host.button->setEnabled(true);
    m_progress.reset();
    return false;
}

bool CConnectFlow::waitForUnit()
{
    delayMs(100);
    delayMs(100);
    m_progress->setLabelText(chinese(*device()) ? QStringLiteral("搜索设备...") : QStringLiteral("Search..."));
    for (int round = 0; round < probeRounds; ++round) {
        delayMs(probeRoundMs);
        m_foundMark = replyMark().value();
        setProgress(m_progress.get(), m_progress->value() + 1);
        if (m_foundMark > foundThreshold)
            break;
    }
    setProgress(m_progress.get(), 100);
    delayMs(30);
    return true;
}

void CConnectFlow::connectAndRead()
{
    m_foundPort = m_host.link.searcher->currentPortNumber();
    m_progress->setLabelText(chinese(*device()) ? QStringLiteral("读取参数...") : QStringLiteral("Read parameters..."));
    // Only the searcher's mark means a port answered; anything else that
    // happened to be left in the mark does not.
    if (m_foundMark <= foundThreshold) {
        device()->setBusyLevel(0);
        fail(Failure::NoDevice);
        m_host.button->setEnabled(true);
        delayMs(30);
        device()->setBusyLevel(0);
        m_progress.reset();
        return;
    }
    const bool wasOnline = onlineNow();
    delayMs(100);
    if (wasOnline) {
        disconnectUnit(LockClear::First, disconnectWaitMs);
        endSteps();
        return;
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_busyCursor = true;
    device()->setBusyLevel(100);
    if (!openMainPort()) {
        endSteps();
        fail(Failure::NoPort);
        return;
    }

    // Decided on the connect reply alone: without one the link failed,
    // whatever an earlier connect left in the status record.
    if (!awaitConnectReply()) {
        m_linkFailed = true;
        endSteps();
        return;
    }
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    if (status[StatusRecord::SoftwareVersion] != StatusRecord::ExpectedSoftwareVersion) {
        m_versionFailed = true;
        endSteps();
        return;
    }
    readUnit();
    endSteps();
}

bool CConnectFlow::awaitConnectReply()
{
    if (device()->sendConnect() != 1)
        return false;
    delayMs(readWaitMs);
    for (int waited = int(readWaitMs); !onlineNow() && mainLinkBusy() && waited < connectReplyLimitMs;
         waited += int(connectPollMs))
        delayMs(connectPollMs);
    return onlineNow();
}

bool CConnectFlow::openMainPort()
{
    const int port = m_foundPort;
    withMainPort([port](ISerialPort *p) { p->setPortNumber(port); });
    delayMs(80);
    withMainPort([](ISerialPort *p) { return p->openPort(); });
    delayMs(30);
    auto isOpen = [this] { return withMainPort([](ISerialPort *p) { return p->isOpen(); }); };
    for (int retry = 0; retry < openRetries && !isOpen(); ++retry) {
        delayMs(50);
        withMainPort([](ISerialPort *p) { return p->openPort(); });
        delayMs(80);
    }
    if (!isOpen())
        return false;
    delayMs(20);
    if (!isOpen())
        withMainPort([](ISerialPort *p) { return p->openPort(); });
    delayMs(20);
    return true;
}

void CConnectFlow::readUnit()
{
    QProgressDialog *progress = m_progress.get();
    auto confirmed = [] { return replyMark().value() > confirmedThreshold; };

    setProgress(progress, 3);
    delayMs(10);
    replyMark().set(ReplyMark::Waiting);
    device()->readSetupBlock();
    delayMs(readWaitMs);

    bool ok = confirmed();
    if (ok)
        setProgress(progress, 10);
    replyMark().set(ReplyMark::Waiting);
    if (ok)
        device()->readRs232Table();
    delayMs(readWaitMs);

    ok = ok && confirmed();
    if (ok)
        setProgress(progress, 70);
    replyMark().set(ReplyMark::Waiting);
    if (ok)
        device()->readIrKeyTable();
    delayMs(readWaitMs);

    ok = ok && confirmed();
    if (ok)
        setProgress(progress, 80);
    setProgress(progress, 85);
    replyMark().set(ReplyMark::Waiting);
    bool programRead = false;
    if (ok) {
        programRead = m_host.readProgram(0);
        setProgress(progress, 90);
    }

    delayMs(readWaitMs);
    device()->setBusyLevel(100);
    if (confirmed())
        setProgress(progress, 95);
    setProgress(progress, 100);

    if (programRead)
        m_host.setOnlineLook(true);
    else
        disconnectUnit(LockClear::Never, disconnectWaitMs);
}

void CConnectFlow::disconnectUnit(LockClear clear, unsigned waitMs)
{
    if (clear == LockClear::First)
        clearLockFlags(*device());
    const int port = m_foundPort;
    withMainPort([port](ISerialPort *p) {
        p->setPortNumber(port);
        if (!p->isOpen())
            p->openPort();
    });
    delayMs(10);
    if (clear == LockClear::AfterOpen)
        clearLockFlags(*device());
    device()->sendDisconnect();
    delayMs(waitMs);
    // The disconnect reply takes the unit offline once its exchange is over;
    // closing before that would cut the request off.
    for (int waited = 0; (onlineNow() || mainLinkBusy()) && waited < disconnectSettleMs;
         waited += int(disconnectPollMs))
        delayMs(disconnectPollMs);
    withMainPort([](ISerialPort *p) {
        if (p->isOpen())
            p->closePort();
    });
    m_host.setOnlineLook(false);
}

void CConnectFlow::endSteps()
{
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    device()->setBusyLevel(0);
    setProgress(m_progress.get(), 100);
    m_progress->hide();
    delayMs(30);
    // A connect reply arriving after the flow gave up on it meets the
    // disconnect request queued behind it and the port closed.
    if (m_linkFailed) {
        disconnectUnit(LockClear::AfterOpen, 0);
        fail(Failure::NoDevice);
    }
    if (m_versionFailed) {
        disconnectUnit(LockClear::AfterOpen, 0);
        fail(Failure::Version);
    }
    if (m_host.dataErrorMark() >= dataErrorThreshold) {
        disconnectUnit(LockClear::AfterOpen, 0);
        fail(Failure::DataError);
    }
    m_host.button->setEnabled(true);
    m_progress.reset();
}

void CConnectFlow::fail(Failure failure)
{
    const bool zh = chinese(*device());
    for (const FailureText &t : failureTexts) {
        if (t.failure != failure)
            continue;
        showWarning(m_host.messageParent, QString::fromUtf8(zh ? t.chineseTitle : t.englishTitle),
                    QString::fromUtf8(zh ? t.chineseText : t.englishText));
        return;
    }
}
