#include "DialogComm.h"

#include "FoundPortOpen.h"

#include "CDialogMessage.h"
#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"
#include "IPortSearch.h"

#include "ui_DialogComm.h"

#include <QEvent>
#include <QLabel>

DialogComm::DialogComm(IDEVICE *device, const MainLink &link, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DialogComm>())
    , m_device(device)
    , m_link(link)
{
    m_ui->setupUi(this);
}

DialogComm::~DialogComm() = default;

void DialogComm::on_BtnSearch_clicked()
{
    // The search walks on by itself and reports on the status line; the
    // dialog does not wait for it. A running connect or transfer owns the
    // ports, so the test keeps off them until it ends.
    if (CLongFlowGuard::isRunning(m_device))
        return;
    m_link.searcher->startSearch();
}

void DialogComm::on_BtnOnline_clicked()
{
    if (CLongFlowGuard::isRunning(m_device))
        return;
    if (!openMainPortOnFoundPort(m_link, this))
        return;
    m_device->reservedG(1);
}

void DialogComm::on_BtnOffine_clicked()
{
    m_device->reservedG(0);
}

void DialogComm::on_BtnGain_clicked()
{
    m_device->reservedA(30);
}

void DialogComm::on_horizontalSlider_valueChanged(int value)
{
    m_device->reservedA(value);
}

void DialogComm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
