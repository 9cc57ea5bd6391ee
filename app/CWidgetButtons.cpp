#include "CWidgetButtons.h"

#include "FoundPortOpen.h"
#include "WindowContext.h"

#include "CDialogChCopy.h"
#include "CDialogLock.h"
#include "CDialogMessage.h"
#include "CDialogProg.h"
#include "CHALDENQ.h"
#include "CLongFlowGuard.h"
#include "DialogAbout.h"
#include "DialogComm.h"
#include "FileDialogs.h"
#include "IDEVICE.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"
#include "HelpOpener.h"
#include "WarningBox.h"
#include "CDeviceSearcher.h"

#include "ui_CWidgetButtons.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>

namespace {
const char *const helpFile = "UserManual.html";
const char *const programFileFilter = "Program File (*.pro)";
}

CWidgetButtons::CWidgetButtons(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::WidgetButtons>())
    , m_fileMenu(std::make_unique<QMenu>())
    , m_deviceMenu(std::make_unique<QMenu>())
{
    m_ui->setupUi(this);

    m_open = new QAction(QStringLiteral("Open"), this);
    m_save = new QAction(QStringLiteral("Save"), this);
    m_search = new QAction(QStringLiteral("Search"), this);
    m_fileMenu->addAction(m_open);
    m_fileMenu->addAction(m_save);
    m_deviceMenu->addAction(m_search);
    m_ui->btnFile->setMenu(m_fileMenu.get());
    m_ui->btnDevice->setMenu(m_deviceMenu.get());
    connect(m_open, &QAction::triggered, this, &CWidgetButtons::openFile);
    connect(m_save, &QAction::triggered, this, &CWidgetButtons::saveFile);
    connect(m_search, &QAction::triggered, this, &CWidgetButtons::searchDevice);
}

CWidgetButtons::~CWidgetButtons()
{
    // The buttons go with the form; they must let go of the menus first.
    m_ui->btnFile->setMenu(nullptr);
    m_ui->btnDevice->setMenu(nullptr);
}

void CWidgetButtons::onRefresh(int, int, int)
{
    IDEVICE *d = device();
    const int channel = d->currentChannel();
    const bool forced = d->systemFlag12() > 0 && d->systemFlag13() == 0;
    const bool locked = d->lockState() != 0 || forced;
    const bool online = d->isOnline() > 0;

    m_ui->btnLock->setEnabled(!forced);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->btnProg), static_cast<QWidget *>(m_ui->btnChCopy),
                       static_cast<QWidget *>(m_ui->btnInLink)})
        w->setEnabled(!locked);
    m_open->setEnabled(!locked);
    m_save->setEnabled(!locked);

    m_ui->btnConnect->setChecked(online);
    QPushButton *const outputs[] = {m_ui->btnOut1, m_ui->btnOut2, m_ui->btnOut3,
                                    m_ui->btnOut4, m_ui->btnOut5, m_ui->btnOut6};
    for (int i = 0; i < int(std::size(outputs)); ++i)
        outputs[i]->setChecked(i == channel);
    m_ui->btnInLink->setChecked(d->inputLink() > 0);
    m_search->setEnabled(!online);
}

// Opens the main port on the port the search found. The model's own online
// switch is all this button changes; the connect request belongs to the
// main tool bar.
void CWidgetButtons::on_btnConnect_clicked(bool checked)
{
    if (CLongFlowGuard::isRunning(device())) {
        m_ui->btnConnect->setChecked(device()->isOnline() > 0);
        return;
    }
    if (!openMainPortOnFoundPort(appObject->mainLink(), this, [this] { m_ui->btnConnect->setChecked(device()->isOnline() > 0); }))
        return;
    device()->setOnline(checked ? 1 : 0);
}

void CWidgetButtons::on_btnLock_clicked()
{
    CDialogLock dialog(this);
    dialog.exec();
}

// The manager stays a child of the tool bar after it closes, hidden and
// still listening, and goes with the tool bar.
void CWidgetButtons::on_btnProg_clicked()
{
    auto *manager = new CDialogProg(this);
    manager->exec();
    if (!manager->parent())
        delete manager;
    on_btnComm_clicked();
}

void CWidgetButtons::on_btnChCopy_clicked()
{
    CDialogChCopy dialog(this);
    dialog.exec();
}

void CWidgetButtons::on_btnInLink_clicked(bool checked)
{
    device()->setInputLink(checked ? 1 : 0);
}

// Which output is checked follows the model on the next refresh.
void CWidgetButtons::selectOutput()
{
    device()->setSystemFlag3(1);
}

void CWidgetButtons::on_btnOut1_clicked(bool)
{
    selectOutput();
}

void CWidgetButtons::on_btnOut2_clicked(bool)
{
    selectOutput();
}

void CWidgetButtons::on_btnOut3_clicked(bool)
{
    selectOutput();
}

void CWidgetButtons::on_btnOut4_clicked(bool)
{
    selectOutput();
}

void CWidgetButtons::on_btnOut5_clicked(bool)
{
    selectOutput();
}

void CWidgetButtons::on_btnOut6_clicked(bool)
{
    selectOutput();
}

void CWidgetButtons::on_btnHelp_clicked()
{
    WindowContext::of(this).helpOpener().open(this, helpFile, device()->language() != 0);
}

void CWidgetButtons::on_btnComm_clicked()
{
    DialogComm dialog(device(), appObject->mainLink(), this);
    dialog.exec();
}

void CWidgetButtons::on_btnDeviceSetup_clicked() {}

void CWidgetButtons::on_btnProg_2_clicked() {}

void CWidgetButtons::on_btnSystemLock_clicked() {}

void CWidgetButtons::on_btnAbout_clicked()
{
    DialogAbout dialog(this);
    dialog.exec();
}

// The ".pro" record file has no format yet: the store's file calls open,
// read and write nothing, so nothing is reported as done.
void CWidgetButtons::openFile()
{
    const QString path =
        FileDialogs::openFileName(this, QLatin1String(programFileFilter), QStringLiteral("Open Program File"));
    if (path.isEmpty())
        return;
    device()->openProgramFile(path, 0);
    device()->readProgramFromFile(0);
}

void CWidgetButtons::saveFile()
{
    const QString path =
        FileDialogs::saveFileName(this, QLatin1String(programFileFilter), QStringLiteral("Save Program File"));
    if (path.isEmpty())
        return;
    device()->openProgramFile(path, 1);
    device()->writeProgramToFile(0);
}

// The same search as the communication test's: list the ports that open and
// probe them in turn; the outcome goes to the status line.
void CWidgetButtons::searchDevice()
{
    if (CLongFlowGuard::isRunning(device()))
        return;
    appObject->searcher->startSearch();
}
