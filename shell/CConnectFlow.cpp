#include "CConnectFlow.h"

#include "FlowProgress.h"
#include "IDEVICE.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"
#include "LongFlowState.h"
#include "RefreshCode.h"
#include "SessionEnd.h"
#include "ReplyMark.h"
#include "StatusRecord.h"
#include "WarningBox.h"
#include "WindowContext.h"
#include "delayMs.h"
#include "CWinSerialPort.h"
#include "ILinkSession.h"
#include "IPortSearch.h"
#include "ProtocolCommandTable.h"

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
    {CConnectFlow::Failure::ReadFailed, "读取参数出错.", "连机", "Data is error.", "Online"},
};

// The reads of a connect, in order, each decided on its own exchange.
struct UnitRead {
    std::uint8_t command;
    int (IDEVICE::*send)();
    int progressAfter;
    const char *chinese;
    const char *english;
};
const UnitRead tableReads[] = {
    {ProtocolCommand::SetupBlockRead, &IDEVICE::readSetupBlock, 10, "设备没有送回设置数据，设备已离线。",
     "The unit did not send its setup block; it is offline."},
    {ProtocolCommand::Rs232TableRead, &IDEVICE::readRs232Table, 70, "设备没有送回RS-232码表，设备已离线。",
     "The unit did not send its RS-232 table; it is offline."},
    {ProtocolCommand::IrTableRead, &IDEVICE::readIrKeyTable, 80, "设备没有送回红外码表，设备已离线。",
     "The unit did not send its infrared table; it is offline."},
};
const UnitRead programRead = {ProtocolCommand::ProgramChunkRead, nullptr, 90, "设备没有送回当前程式，设备已离线。",
                              "The unit did not send its current program; it is offline."};

// A found mark above this means the searcher's probe was answered.
constexpr std::uint8_t foundThreshold = 90;
constexpr std::uint8_t dataErrorThreshold = 50;

constexpr int probeRounds = 100;
constexpr unsigned probeRoundMs = 25;
constexpr int openRetries = 20;
constexpr int readWaitMs = 200;
// How many times a read of the connect is asked, its reply lost or garbled.
constexpr int readAsks = 4;
// A read is decided when its exchange has ended; the exchange ends by itself
// within its wait, so this bound is only a backstop.
constexpr int readLimitMs = 5000;
constexpr int readPollMs = 10;
// Backstop of the wait for the connect reply's exchange.
constexpr int connectReplyLimitMs = 3000;
constexpr int disconnectWaitMs = 350;
// The disconnect reply clears the online flag once its exchange is over;
// the port is closed only after that (or after this long at most).
constexpr int disconnectSettleMs = 4000;
constexpr int disconnectPollMs = 20;

void setProgress(QProgressDialog *p, int value)
{
    p->setValue(value);
}

// Held while a connect reads the unit: until its values are in, the model
// holds the editor's own.
class ReadingUnit
{
public:
    ReadingUnit(IDEVICE &device, bool connecting)
        : m_device(device)
    {
        m_device.longFlow().readingUnit = connecting;
    }
    ~ReadingUnit() { m_device.longFlow().readingUnit = false; }
    ReadingUnit(const ReadingUnit &) = delete;
    ReadingUnit &operator=(const ReadingUnit &) = delete;

private:
    IDEVICE &m_device;
};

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

FlowPace::Waits CConnectFlow::pace() const
{
    return WindowContext::of(m_host.messageParent).pace();
}

bool CConnectFlow::onlineNow() const
{
    return device()->isOnline() > 0;
}

bool CConnectFlow::mainLinkBusy() const
{
    return m_host.link.protocol->isBusy();
}

template <typename F>
auto CConnectFlow::withMainPort(F f) const
{
    QMutexLocker lock(&m_host.link.protocol->exchangeLock());
    return f(m_host.link.port);
}

void CConnectFlow::run()
{
    m_wasOnline = onlineNow();
    const ReadingUnit reading(*device(), !m_wasOnline);
    if (!m_wasOnline) {
        device()->setCurrentChannel(0);
        device()->broadcastRefresh(RefreshCode::ChannelPage, 0, 0);
    }
    m_progress = createFlowProgress(m_host.messageParent, chinese(*device()));
    if (ILinkSession *remote = session())
        m_lostSessionsAtStart = remote->lostSessions();
    m_host.prepare();
    m_host.button->setEnabled(false);
    device()->replyMark().set(ReplyMark::Waiting);
    pace().pause(30);
    device()->replyMark().set(ReplyMark::Waiting);

    if (m_wasOnline) {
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
    pace().pause(100);
    IPortSearch *searcher = m_host.link.searcher;
    if (searcher->startSearch())
        return true;
    // Shown at once; the main port stays as it is.
    const IPortSearch::PortProblem problem = searcher->openProblem();
    fail(Failure::NoPort, problem.port ? portReason(problem.port, problem.path, problem.failure) : QString());
    device()->setBusyLevel(0);
    m_host.button->setEnabled(true);
    m_progress.reset();
    return false;
}

bool CConnectFlow::waitForUnit()
{
    pace().pause(100);
    pace().pause(100);
    m_progress->setLabelText(chinese(*device()) ? QStringLiteral("搜索设备...") : QStringLiteral("Search..."));
    // The rounds bound the wait for the probe's answer: real length.
    for (int round = 0; round < probeRounds; ++round) {
        delayMs(probeRoundMs);
        m_foundMark = device()->replyMark().value();
        setProgress(m_progress.get(), m_progress->value() + 1);
        if (m_foundMark > foundThreshold)
            break;
    }
    setProgress(m_progress.get(), 100);
    pace().pause(30);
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
        pace().pause(30);
        device()->setBusyLevel(0);
        m_progress.reset();
        return;
    }
    pace().pause(100);
    if (m_wasOnline) {
        sayGoodbye();
        endSteps();
        return;
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_busyCursor = true;
    device()->setBusyLevel(100);
    if (!openMainPort()) {
        endSteps();
        const PortOpenFailure why = withMainPort([](ISerialPort *p) { return p->lastOpenFailure(); });
        fail(Failure::NoPort, portReason(m_foundPort, CWinSerialPort::devicePath(m_foundPort), why));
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
    return readAndWait(ProtocolCommand::Connect, &IDEVICE::sendConnect, connectReplyLimitMs) && onlineNow();
}

bool CConnectFlow::readAndWait(std::uint8_t command, int (IDEVICE::*send)(), int limitMs)
{
    // A lost or garbled reply is not a missing unit: the read is asked again.
    for (int ask = 0; ask < readAsks; ++ask) {
        switch (readOnce(command, send, limitMs)) {
        case ReadEnd::Stored:
            return true;
        case ReadEnd::NotAsked:
            return false;
        case ReadEnd::Unanswered:
            break;
        }
        if (sessionLostMeanwhile())
            return false;
    }
    return false;
}

CConnectFlow::ReadEnd CConnectFlow::readOnce(std::uint8_t command, int (IDEVICE::*send)(), int limitMs)
{
    ILinkSession *remote = session();
    // Only the proxy tells how an exchange ended; without it nothing is known.
    if (!remote)
        return ReadEnd::NotAsked;
    const std::uint32_t before = remote->replyOutcome(command).finished;
    if ((device()->*send)() != 1)
        return ReadEnd::NotAsked;
    for (int waited = 0; waited < limitMs;) {
        waited += pace().look(readPollMs);
        const ILinkSession::ReplyOutcome outcome = remote->replyOutcome(command);
        if (outcome.finished != before)
            return outcome.stored ? ReadEnd::Stored : ReadEnd::Unanswered;
    }
    // The exchange never ended within its backstop: the link is stuck.
    return ReadEnd::NotAsked;
}

bool CConnectFlow::sessionLostMeanwhile() const
{
    ILinkSession *remote = session();
    return remote && remote->lostSessions() != m_lostSessionsAtStart;
}

bool CConnectFlow::openMainPort()
{
    const int port = m_foundPort;
    withMainPort([port](ISerialPort *p) { p->setPortNumber(port); });
    pace().pause(80);
    withMainPort([](ISerialPort *p) { return p->openPort(); });
    pace().pause(30);
    auto isOpen = [this] { return withMainPort([](ISerialPort *p) { return p->isOpen(); }); };
    // The retries span how long a port may take to come free, a limit: they
    // keep their real length at any pace.
    for (int retry = 0; retry < openRetries && !isOpen(); ++retry) {
        delayMs(50);
        withMainPort([](ISerialPort *p) { return p->openPort(); });
        delayMs(80);
    }
    if (!isOpen())
        return false;
    pace().pause(20);
    if (!isOpen())
        withMainPort([](ISerialPort *p) { return p->openPort(); });
    pace().pause(20);
    return true;
}

void CConnectFlow::readUnit()
{
    QProgressDialog *progress = m_progress.get();
    setProgress(progress, 3);
    pace().pause(10);
    const UnitRead *failed = nullptr;
    for (const UnitRead &read : tableReads) {
        device()->replyMark().set(ReplyMark::Waiting);
        if (!readAndWait(read.command, read.send, readLimitMs)) {
            failed = &read;
            break;
        }
        setProgress(progress, read.progressAfter);
    }
    setProgress(progress, 85);
    device()->replyMark().set(ReplyMark::Waiting);
    if (!failed) {
        if (!m_host.readProgram(0))
            failed = &programRead;
        setProgress(progress, programRead.progressAfter);
    }
    // The refreshes of the last replies reach the pages meanwhile.
    pace().pause(readWaitMs);
    device()->setBusyLevel(100);
    setProgress(progress, 95);
    setProgress(progress, 100);

    if (!failed) {
        m_host.setOnlineLook(true);
        return;
    }
    disconnectUnit(LockClear::Never, disconnectWaitMs);
    // A session that ended by itself has said why already.
    if (!sessionLostMeanwhile())
        m_readFailed = chinese(*device()) ? QString::fromUtf8(failed->chinese) : QString::fromUtf8(failed->english);
}

void CConnectFlow::disconnectUnit(LockClear clear, int waitMs)
{
    m_host.setOnlineLook(false);
    const int port = m_foundPort;
    withMainPort([port](ISerialPort *p) {
        p->setPortNumber(port);
        if (!p->isOpen())
            p->openPort();
    });
    pace().pause(10);
    if (clear == LockClear::AfterOpen)
        clearLockFlags(*device());
    // Whatever is still queued would only hold the request up.
    if (ILinkSession *remote = session())
        remote->disconnectAtOnce();
    else
        device()->sendDisconnect();
    pace().pause(waitMs);
    closeMainPortWhenIdle();
}

void CConnectFlow::sayGoodbye()
{
    // 断开 ends the session as closing the window does: the edit its click
    // committed and the queue get their short drain, the request goes last.
    SessionEnd::goodbye(*device(), m_host.link.protocol, delayMs);
    clearLockFlags(*device());
    closeMainPortWhenIdle();
}

void CConnectFlow::closeMainPortWhenIdle()
{
    // The disconnect reply takes the unit offline once its exchange is over;
    // closing before that would cut the request off.
    for (int waited = 0; (onlineNow() || mainLinkBusy()) && waited < disconnectSettleMs;)
        waited += pace().look(disconnectPollMs);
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
    pace().pause(30);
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
    } else if (!m_readFailed.isEmpty()) {
        fail(Failure::ReadFailed, m_readFailed);
    }
    m_host.button->setEnabled(true);
    m_progress.reset();
}

QString CConnectFlow::portReason(int port, const QString &path, PortOpenFailure failure) const
{
    return PortOpenFailures::describe(port, path, failure, chinese(*device()), PortOpenFailures::fileAccess(path));
}

void CConnectFlow::fail(Failure failure, const QString &detail)
{
    // The box is gone before any warning: nothing lies over its text.
    m_progress.reset();
    const bool zh = chinese(*device());
    for (const FailureText &t : failureTexts) {
        if (t.failure != failure)
            continue;
        QString text = QString::fromUtf8(zh ? t.chineseText : t.englishText);
        if (!detail.isEmpty())
            text += QLatin1Char('\n') + detail;
        showWarning(m_host.messageParent, QString::fromUtf8(zh ? t.chineseTitle : t.englishTitle), text);
        return;
    }
}
