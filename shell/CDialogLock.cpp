/*
 * Builds the lock dialog from a form loaded at run time and keeps its widgets in step with the
 * device's lock state. That state also decides what OK does: at 0 it locks with the chosen type
 * and a password entered twice, above 0 it unlocks with one password. The password is encoded
 * before anything is sent, and the device call is made only while no long flow is running.
 */
#include "CDialogLock.h"

#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "LockPassword.h"
#include "RuntimeForm.h"
#include "WarningBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The order matters: a button's position plus one is the lock type sent to the device and compared
// with its state.
const char *const typeButtonNames[] = {"rBtnChangesOnly", "rBtnChangesAndView", "rBtnChangesAndMutes",
                                       "rBtnEverthing"};

// Gives null when the form failed to load or has no child of that name and type, so callers test
// each pointer before use.
template <typename T>
T *child(QWidget *form, const char *name)
{
    return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}
}

CDialogLock::CDialogLock(QWidget *parent)
    : QDialog(parent)
    , CDisplayListener(this)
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

    const QRegularExpression pattern(LockPassword::inputPattern());
    for (QLineEdit *edit : {edtPasswd1, edtPasswd2}) {
        if (edit) {
            edit->setValidator(new QRegularExpressionValidator(pattern, edit));
            edit->setEchoMode(QLineEdit::Password);
        }
    }
    if (btnOk)
        connect(btnOk, &QPushButton::clicked, this, &CDialogLock::onBtnOkClicked);
    if (btnCancel)
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton *b : m_typeButtons) {
        if (b)
            connect(b, &QRadioButton::clicked, this, &CDialogLock::onLockTypeChanged);
    }
    onRefresh(0, 0, 0);
}

CDialogLock::~CDialogLock()
{
}

// Ignores its arguments and reads the state afresh, which lets the constructor call it with zeros
// for the first display. State 3, for example, disables the type group, hides the second password
// and checks the button at index 2.
void CDialogLock::onRefresh(int, int, int)
{
    const int state = device()->lockState();
    const bool locked = state > 0;
    if (gbxLockType)
        gbxLockType->setEnabled(!locked);
    if (lblPasswd2)
        lblPasswd2->setVisible(!locked);
    if (edtPasswd2)
        edtPasswd2->setVisible(!locked);
    for (std::size_t i = 0; i < m_typeButtons.size(); ++i) {
        if (m_typeButtons[i])
            m_typeButtons[i]->setChecked(state == int(i) + 1);
    }
}

// Connected to clicked, which setChecked does not emit, so onRefresh can check buttons without
// changing m_lockType.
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
    // The guard lives until this method returns, so no other long flow can start while the warning
    // box below is open.
    if (!guard.acquired())
        return;
    const bool locked = device()->lockState() > 0;
    const auto first = LockPassword::encode(edtPasswd1->text());
    if (!first) {
        const bool zh = device()->language() != 0;
        showWarning(this, zh ? QStringLiteral("密码") : QStringLiteral("Password"),
                    zh ? QStringLiteral("请输入1到4位字母或数字的密码。")
                       : QStringLiteral("Enter a password of 1 to 4 letters or digits."));
        return;
    }
    if (!locked) {
        const auto second = LockPassword::encode(edtPasswd2->text());
        // The first value is known to be present here, so a second entry that fails to encode
        // compares unequal too.
        if (second != first)
            return;
    }
    // Type 0 unlocks; otherwise the type is the clicked button's index plus one.
    device()->setLockState(locked ? 0 : static_cast<unsigned char>(m_lockType), LockPassword::pack(*first));
    edtPasswd1->clear();
    edtPasswd2->clear();
    accept();
}
