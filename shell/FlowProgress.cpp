#include "FlowProgress.h"

#include <QProgressDialog>

std::unique_ptr<QProgressDialog> createFlowProgress(bool chinese)
{
    auto dialog = std::make_unique<QProgressDialog>();
    dialog->setRange(0, 100);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    dialog->setCancelButton(nullptr);
    // A step of a flow may reach the maximum before the next begins: the box
    // stays until the flow hides it.
    dialog->setAutoClose(false);
    // Reaching the maximum resets the dialog, so it starts from a clean state.
    dialog->setValue(100);
    dialog->setWindowTitle(chinese ? QStringLiteral("连机操作") : QStringLiteral("Online"));
    dialog->setLabelText(chinese ? QStringLiteral("读取参数...") : QStringLiteral("Read parameters..."));
    dialog->setWindowFlags(Qt::ToolTip);
    // Shown from the start: the flows are shorter than the dialog's own
    // four seconds of waiting before it appears.
    dialog->setMinimumDuration(0);
    dialog->show();
    return dialog;
}
