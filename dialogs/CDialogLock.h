#pragma once

#include "CDisplayListener.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Locks the unit's parameters with a password, or unlocks them while locked.
class CDialogLock : public QDialog, public CDisplayListener
{
    Q_OBJECT
public:
    explicit CDialogLock(QWidget *parent);
    ~CDialogLock() override;

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onLockTypeChanged();
    void onBtnOkClicked();

private:
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QGroupBox *gbxLockType = nullptr;
    // rBtnChangesOnly, rBtnChangesAndView, rBtnChangesAndMutes, rBtnEverthing:
    // lock types 1 to 4.
    std::array<QRadioButton *, 4> m_typeButtons{};
    QLabel *lblPasswd1 = nullptr;
    QLineEdit *edtPasswd1 = nullptr;
    QLabel *lblPasswd2 = nullptr;
    QLineEdit *edtPasswd2 = nullptr;
    int m_lockType = 1;
};
