/*
 * Wires a name prompt loaded from a form resource: OK accepts, Cancel rejects, and the typed text
 * stays in the line edit for the caller to read.
 */
#include "CDialogInput.h"

#include "RuntimeForm.h"

#include <QLineEdit>
#include <QPushButton>

CDialogInput::CDialogInput(QWidget *parent)
    : QDialog(parent)
{
    QWidget *form = loadRuntimeForm(QStringLiteral(":/forms/DialogInput.ui"), this);
    if (form) {
        btnOk = form->findChild<QPushButton *>(QStringLiteral("btnOk"));
        btnCancel = form->findChild<QPushButton *>(QStringLiteral("btnCancel"));
        edtProgName = form->findChild<QLineEdit *>(QStringLiteral("edtProgName"));
    }
    if (btnOk)
        connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    if (btnCancel)
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (edtProgName)
        connect(edtProgName, &QLineEdit::textEdited, this, &CDialogInput::onProgNameEdited);
}

// Still answers after the dialog has closed, until it is destroyed; without the edit the name is
// empty.
QString CDialogInput::progName() const
{
    return edtProgName ? edtProgName->text() : QString();
}

void CDialogInput::onProgNameEdited(const QString &) {}
