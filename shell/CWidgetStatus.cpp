#include "CWidgetStatus.h"

#include "CHALDENQ.h"
#include "IDEVICE.h"

CWidgetStatus::CWidgetStatus(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    // Automatic connection: queued when the text comes from a protocol
    // thread, direct on the GUI thread.
    connect(this, &CWidgetStatus::notifyTextChanged, this, &CWidgetStatus::onTextChanged);
    lblStatus->setText(tr("status is init..."));
    const bool chinese = !appObject || !appObject->device || appObject->device->language() != 0;
    lblStatus->setText(chinese ? QStringLiteral("离线中") : tr("Offline"));
}

void CWidgetStatus::showStatusText(const QString &text)
{
    emit notifyTextChanged(text);
}

QString CWidgetStatus::statusText() const
{
    return lblStatus->text();
}

void CWidgetStatus::onTextChanged(QString text)
{
    lblStatus->setText(text);
}

void CWidgetStatus::on_lblStatus_linkHovered(QString)
{
}
