/*
 * Declares a dialog built around two sets of six radio buttons, one for the source and one for the
 * target, with an index kept for each set. Refreshes and timeouts come in through the IDISPWIDGET
 * overrides, and signals and slots with matching arguments stand beside them.
 */
#pragma once

#include "IDISPWIDGET.h"

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;

// Copies one output channel's settings onto another; a channel is never
// offered as its own target.
class CDialogChCopy : public QDialog, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit CDialogChCopy(QWidget *parent);
    ~CDialogChCopy() override;

    void dispRefresh(int cmd, int arg1, int arg2) override;
    void dispTimeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();
    void onSourceIndexChanged();
    void onTargetIndexChanged();
    void onChannelCopy();

private:
    using Buttons = std::array<QRadioButton *, 6>;
    static int firstChecked(const Buttons &buttons);
    void applyVisibility();

    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    Buttons m_source{};
    Buttons m_target{};
    // Both indexes start at -1, outside the array positions 0 to 5, so no button counts as picked
    // yet.
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
};
