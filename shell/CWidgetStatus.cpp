#include "CWidgetStatus.h"
#include "ui_CWidgetStatus.h"

#include "IDEVICE.h"
#include "WindowContext.h"

CWidgetStatus::CWidgetStatus(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::WidgetStatus>())
{
    m_ui->setupUi(this);
    // Automatic connection: queued when the text comes from a protocol
    // thread, direct on the GUI thread.
    connect(this, &CWidgetStatus::notifyTextChanged, this, &CWidgetStatus::onTextChanged);
    m_ui->lblStatus->setText(tr("status is init..."));
    // Built inside the tool bar's form, so it shows the listeners' device.
    const bool chinese = WindowContext::of(this).device()->language() != 0;
    m_ui->lblStatus->setText(chinese ? QStringLiteral("离线中") : tr("Offline"));
}

CWidgetStatus::~CWidgetStatus() = default;

void CWidgetStatus::showStatusText(const QString &text)
{
    emit notifyTextChanged(text);
}

QString CWidgetStatus::statusText() const
{
    return m_ui->lblStatus->text();
}

void CWidgetStatus::onTextChanged(QString text)
{
    m_ui->lblStatus->setText(text);
}

void CWidgetStatus::on_lblStatus_linkHovered(QString)
{
}
