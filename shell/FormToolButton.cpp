#include "FormToolButton.h"

#include "CConnectFlow.h"
#include "CLongFlowGuard.h"
#include "CWidgetStatus.h"
#include "DialogAbout.h"
#include "FlowProgress.h"
#include "FocusReturn.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "RefreshCode.h"
#include "HelpOpener.h"
#include "WindowContext.h"
#include "WarningBox.h"
#include "IPortSearch.h"
#include "CWinSerialPort.h"
#include "ILinkSession.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"

#include "ui_FormToolButton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutexLocker>
#include <QProgressDialog>

#include <algorithm>

namespace {
bool chinese(IDEVICE &device)
{
    return device.language() != 0;
}

// Background picture stems of the connect button: while offline it shows the
// "online" pictures (a click connects), while online the "offline" ones.
QString connectButtonSheet(const char *stem)
{
    const QString s = QLatin1String(stem);
    return QStringLiteral("QPushButton#btnConnect{border:none;color:black;"
                          "background-image:url(:/vexa/VEXA/%1_1.png);}\n"
                          "QPushButton#btnConnect:hover{border:none;color:black;"
                          "background-image:url(:/vexa/VEXA/%1_2.png);}\n"
                          "QPushButton#btnConnect:pressed{border:none;color:black;"
                          "background-image:url(:/vexa/VEXA/%1_3.png);}")
        .arg(s);
}

constexpr int programEntryProgressOffset = 15;
const char *const helpFile = "Orvanel.html";
}

FormToolButton::FormToolButton(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device()), m_ui(std::make_unique<Ui::FormToolButton>())
{
    m_ui->setupUi(this);
    device()->setCommStatus(m_ui->widget);
    m_dataErrorMark = 0;
    blankPictureButtons();
    m_entryReadPending = false;
    setConnectButtonStyle(false);
    watchEveryTick(true);
}

FormToolButton::~FormToolButton()
{
    // The sinks must not outlive the status line.
    device()->setCommStatus(nullptr);
    if (m_link.searcher)
        m_link.searcher->setStatusSink(nullptr);
}

void FormToolButton::blankPictureButtons()
{
    // These buttons show only their pictures from the style sheet.
    for (QPushButton *b : {m_ui->btnFile, m_ui->btnabout, m_ui->btnConnect, m_ui->btnDevice,
                           m_ui->btnsystemsetup, m_ui->btnlanguage})
        b->setText(QString());
}

CWidgetStatus *FormToolButton::statusLine() const
{
    return m_ui->widget;
}

void FormToolButton::setConnectButtonStyle(bool online)
{
    m_onlineLook = online;
    m_ui->btnConnect->setStyleSheet(connectButtonSheet(online ? "btn_offline" : "btn_online"));
}

void FormToolButton::setProgramReader(ProgramReader reader)
{
    m_programReader = std::move(reader);
}

void FormToolButton::setEntryReader(EntryReader reader)
{
    m_entryReader = std::move(reader);
}

void FormToolButton::setMainLink(const MainLink &link)
{
    if (m_link.searcher)
        m_link.searcher->setStatusSink(nullptr);
    m_link = link;
    if (m_link.searcher)
        m_link.searcher->setStatusSink(m_ui->widget);
}

void FormToolButton::setDevicePages(QWidget *deviceSetup, QWidget *prog, QWidget *systemSetup)
{
    m_devicePages[0] = deviceSetup;
    m_devicePages[1] = prog;
    m_devicePages[2] = systemSetup;
}

// An idle line is watched from every tick (the port looks only when
// something happened to it, the session asks a unit it has not heard from
// for a while); a busy one by its exchanges. A long flow's own exchanges
// tell how the unit does.
void FormToolButton::onEveryTick()
{
    if (!m_link.protocol || device()->isOnline() <= 0)
        return;
    m_link.protocol->watchLine();
    if (m_link.session && !CLongFlowGuard::isRunning(device()))
        m_link.session->watchSilence();
}

void FormToolButton::onTimeOut()
{
    const std::uint8_t language = device()->language();
    if (m_shownLanguage.changed(language))
        setConnectButtonStyle(device()->isOnline() == 1);
    const bool locked = LockFlags::current(*device()).anyLocked();
    const bool zh = language != 0;
    const int lockText = (locked ? 2 : 0) + (zh ? 1 : 0);
    if (lockText == m_lockTextShown)
        return;
    m_lockTextShown = lockText;
    if (locked)
        m_ui->btnlock->setText(zh ? QStringLiteral("解锁") : QStringLiteral("Unlock"));
    else
        m_ui->btnlock->setText(zh ? QStringLiteral("加锁") : QStringLiteral("lock"));
}

void FormToolButton::onRefresh(int cmd, int arg1, int)
{
    if (cmd == RefreshCode::ProgramImageInvalid)
        m_dataErrorMark = 100;
    if (cmd == RefreshCode::LineLost) {
        setConnectButtonStyle(false);
        // A unit that stopped answering leaves its port open; the next
        // connect searches for it again, so the port is let go.
        if (arg1 == LineLossReason::UnitSilent && m_link.port && m_link.protocol) {
            QMutexLocker lock(&m_link.protocol->exchangeLock());
            if (m_link.port->isOpen())
                m_link.port->closePort();
        }
        showLineLost(arg1);
    }
}

void FormToolButton::showLineLost(int reason)
{
    // Closing the window ends the session anyway: nobody is left to read it.
    if (m_lineLostBox || CLongFlowGuard::stopRequested(device()))
        return;
    const int n = m_link.port ? m_link.port->portNumber() : 0;
    const QString path = CWinSerialPort::devicePath(n);
    const bool zh = chinese(*device());
    QString text;
    if (reason == LineLossReason::UnitSilent)
        text = zh ? QStringLiteral("设备在通讯端口COM%1 (%2) 上没有回应，设备已离线。\n请检查设备电源和通讯线后重新连机。")
                  : QStringLiteral("The unit on port COM%1 (%2) does not answer; it is offline.\n"
                                   "Check its power and the cable, then connect again.");
    else
        text = zh ? QStringLiteral("设备的通讯端口COM%1 (%2) 已断开，设备已离线。\n请检查通讯线后重新连机。")
                  : QStringLiteral("The unit's port COM%1 (%2) was lost; the unit is offline.\n"
                                   "Check the cable, then connect again.");
    m_lineLostBox = openWarning(this, zh ? QStringLiteral("连机") : QStringLiteral("Online"), text.arg(n).arg(path));
}

void FormToolButton::on_btnConnect_clicked()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    const FocusReturn focus(m_ui->btnConnect);
    CConnectFlow::Host host;
    host.device = device();
    host.link = m_link;
    host.messageParent = this;
    host.button = m_ui->btnConnect;
    host.setOnlineLook = [this](bool online) { setConnectButtonStyle(online); };
    host.dataErrorMark = [this] { return m_dataErrorMark; };
    host.readProgram = [this](int program) { return m_programReader && m_programReader(program); };
    host.prepare = [this] {
        m_dataErrorMark = 0;
        m_entryReadPending = true;
    };
    CConnectFlow(host).run();
}

void FormToolButton::on_btnFile_clicked()
{
    if (CLongFlowGuard::isRunning(device()))
        return;
    device()->broadcastRefresh(RefreshCode::ShowDevicePage, 0, 0);
}

void FormToolButton::on_btnDevice_clicked()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    const FocusReturn focus(m_ui->btnDevice);
    m_ui->btnDevice->setEnabled(false);
    device()->broadcastRefresh(RefreshCode::ShowDevicePage, 1, 0);
    // The entries stay to be read until every one has arrived.
    if (m_entryReadPending && device()->isOnline() > 0)
        m_entryReadPending = !readProgramEntries();
    m_ui->btnDevice->setEnabled(true);
}

bool FormToolButton::readProgramEntries()
{
    if (!m_entryReader)
        return false;
    std::unique_ptr<QProgressDialog> progress = createFlowProgress(this, chinese(*device()));
    progress->setValue(programEntryProgressOffset);
    const auto readsOver = [&progress] { progress.reset(); };
    const bool read = m_entryReader(
        [&progress](int arrived) {
            if (progress)
                progress->setValue(std::min(arrived + programEntryProgressOffset, 99));
        },
        readsOver);
    readsOver();
    return read;
}

void FormToolButton::on_btnsystemsetup_clicked()
{
    if (CLongFlowGuard::isRunning(device()))
        return;
    device()->broadcastRefresh(RefreshCode::ShowDevicePage, 2, 0);
}

void FormToolButton::on_btnlanguage_clicked()
{
    // A long flow waits with events running; a modal box opened inside that
    // wait would hold the flow until it closed.
    if (CLongFlowGuard::isRunning(device()))
        return;
    // The About box is created here with the tool bar as parent, relabelled
    // for the language, run modally and deleted when it closes.
    DialogAbout about(this);
    about.setButtonTexts(chinese(*device()));
    about.exec();
}

void FormToolButton::on_btnabout_clicked()
{
    if (CLongFlowGuard::isRunning(device()))
        return;
    WindowContext::of(this).helpOpener().open(this, helpFile, chinese(*device()));
}

void FormToolButton::on_btnlock_clicked()
{
    if (CLongFlowGuard::isRunning(device()))
        return;
    for (const QPointer<QWidget> &page : m_devicePages) {
        if (page)
            page->setVisible(false);
    }
}

void FormToolButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
