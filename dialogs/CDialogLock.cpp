/*
 * Runs one dialog for both locking and unlocking, choosing between them by the device's lock
 * state. onRefresh shapes the form for that state: the type choice and the second password serve
 * locking only. OK reads the state again, encodes the password through LockPassword and sends the
 * request while holding the flow guard.
 */
#include "CDialogLock.h"

#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "LockPassword.h"
#include "RuntimeForm.h"
#include "WindowContext.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The order is the lock type: entry i stands for type i + 1, both when a state is shown and when a
// type is chosen.
const char *const typeButtonNames[] = {"rBtnChangesOnly", "rBtnChangesAndView", "rBtnChangesAndMutes",
                                       "rBtnEverthing"};

// Accepts a null form, so the constructor can look up each widget without testing whether loading
// succeeded.
template <typename T>
T *child(QWidget *form, const char *name)
{
    return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}
}

CDialogLock::CDialogLock(QWidget *parent)
    : QDialog(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
{
    QWidget *form = loadRuntimeForm(QStringLiteral(":/forms/DialogLock.ui"), this);
    auto *layout = new QVBoxLayout;
    if (form)
        layout->addWidget(form);
    setLayout(layout);
    setWindowTitle(tr("Lock/Unlock"));

    btnOk = child<QPushButton>(form, "btnOk");
    btnCancel = child<QPushButton>(form, "btnCancel");
    gbxLockType = child<QGroupBox>(form, "gbxLockType");
    for (std::size_t i = 0; i < m_typeButtons.size(); ++i)
        m_typeButtons[i] = child<QRadioButton>(form, typeButtonNames[i]);
    lblPasswd1 = child<QLabel>(form, "lblPasswd1");
    edtPasswd1 = child<QLineEdit>(form, "edtPasswd1");
    lblPasswd2 = child<QLabel>(form, "lblPasswd2");
    edtPasswd2 = child<QLineEdit>(form, "edtPasswd2");

    if (btnOk)
        connect(btnOk, &QPushButton::clicked, this, &CDialogLock::onBtnOkClicked);
    if (btnCancel)
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton *b : m_typeButtons) {
        if (b)
            connect(b, &QRadioButton::clicked, this, &CDialogLock::onLockTypeChanged);
    }
    // Sets validators and visibility for the current state before the dialog is first shown.
    onRefresh(0, 0, 0);
}

CDialogLock::~CDialogLock()
{
}

void CDialogLock::onRefresh(int, int, int)
{
    const int state = device()->lockState();
    const bool locked = state > 0;
    // The first edit takes what the request of the current state accepts.
    LockPassword::prepareEdit(edtPasswd1, locked ? LockPassword::Purpose::Unlock : LockPassword::Purpose::Lock);
    // The second edit only confirms a new password, so it keeps the locking rules in either state.
    LockPassword::prepareEdit(edtPasswd2, LockPassword::Purpose::Lock);
    if (gbxLockType)
        gbxLockType->setEnabled(!locked);
    if (lblPasswd2)
        lblPasswd2->setVisible(!locked);
    if (edtPasswd2)
        edtPasswd2->setVisible(!locked);
    // State 3 checks the third button, rBtnChangesAndMutes; an unlocked state matches none.
    for (std::size_t i = 0; i < m_typeButtons.size(); ++i) {
        if (m_typeButtons[i])
            m_typeButtons[i]->setChecked(state == int(i) + 1);
    }
}

// With no button checked the previous type stays, which is 1 until a choice is made.
void CDialogLock::onLockTypeChanged()
{
    for (std::size_t i = 0; i < m_typeButtons.size(); ++i) {
        if (m_typeButtons[i] && m_typeButtons[i]->isChecked()) {
            m_lockType = int(i) + 1;
            return;
        }
    }
}

void CDialogLock::onBtnOkClicked()
{
    if (!edtPasswd1 || !edtPasswd2)
        return;
    // A lock request in the middle of a connect or transfer would be
    // overwritten by it; the click is ignored until that flow ends.
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    // Read at the click, so that the request fits the state the device reports now.
    const bool locked = device()->lockState() > 0;
    const auto purpose = locked ? LockPassword::Purpose::Unlock : LockPassword::Purpose::Lock;
    const auto first = LockPassword::encode(edtPasswd1->text(), purpose);
    if (!first) {
        LockPassword::showRefusal(this, purpose, device()->language() != 0);
        return;
    }
    // Only locking needs the repeat. A second text that encode refuses gives an empty optional,
    // which differs from the first, so it stops here just like a mismatch and the dialog stays
    // open.
    if (!locked) {
        const auto second = LockPassword::encode(edtPasswd2->text(), purpose);
        if (second != first)
            return;
    }
    // Type 0 unlocks and 1 to 4 lock. The encoded first password goes along in both cases.
    device()->setLockState(locked ? 0 : static_cast<unsigned char>(m_lockType), LockPassword::pack(*first));
    edtPasswd1->clear();
    edtPasswd2->clear();
    accept();
}
