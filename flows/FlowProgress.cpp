#include "FlowProgress.h"

#include <QProgressDialog>

namespace {
constexpr int FixedWidth = 320;
}

void dressFlowProgress(QProgressDialog &dialog, QWidget *owner)
{
    // A title bar with no close button: the flow ends the box, not the user.
    // Owned by the control that runs the flow, the box goes before it does.
    const Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.parentWidget() != owner || dialog.windowFlags() != flags)
        dialog.setParent(owner, flags);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setCancelButton(nullptr);
    // One size from start to end, wide enough for every flow's label: a box
    // the window manager could maximise would lie over the whole editor.
    dialog.setFixedSize(dialog.sizeHint().expandedTo(QSize(FixedWidth, 0)));
}

std::unique_ptr<QProgressDialog> createFlowProgress(QWidget *owner, bool chinese)
{
    auto dialog = std::make_unique<QProgressDialog>();
    dialog->setRange(0, 100);
    dressFlowProgress(*dialog, owner);
    // A step of a flow may reach the maximum before the next begins: the box
    // stays until the flow hides it.
    dialog->setAutoClose(false);
    // Reaching the maximum resets the dialog, so it starts from a clean state.
    dialog->setValue(100);
    dialog->setWindowTitle(chinese ? QStringLiteral("连机操作") : QStringLiteral("Online"));
    dialog->setLabelText(chinese ? QStringLiteral("读取参数...") : QStringLiteral("Read parameters..."));
    // Shown from the start: the flows are shorter than the dialog's own
    // four seconds of waiting before it appears.
    dialog->setMinimumDuration(0);
    dialog->show();
    return dialog;
}
