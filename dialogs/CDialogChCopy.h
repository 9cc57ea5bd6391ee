#pragma once

#include "CDisplayListener.h"

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;

// Copies one output channel's settings onto another; a channel is never
// offered as its own target.
class CDialogChCopy : public QDialog, public CDisplayListener
{
    Q_OBJECT
public:
    explicit CDialogChCopy(QWidget *parent);
    ~CDialogChCopy() override;

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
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
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
};
