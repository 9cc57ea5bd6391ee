/*
 * Shows a fixed-size message with a picture painted straight onto the dialog. The constructor
 * loads the pictures up front, and paintEvent picks one by the public kind field.
 */
#include "CDialogMessage.h"

#include "RuntimeForm.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Indexed by Kind, so the order must follow the enum: Alert = 2 takes msgAlert.png.
const char *const pictureFiles[] = {":/forms/images/msgInfo.png", ":/forms/images/msgOK.png",
                                    ":/forms/images/msgAlert.png", ":/forms/images/msgError.png"};
}

CDialogMessage::CDialogMessage(QWidget *parent)
    : QDialog(parent)
{
    QWidget *form = loadRuntimeForm(QStringLiteral(":/forms/DialogMessage.ui"), this);
    if (form) {
        lblText = form->findChild<QLabel *>(QStringLiteral("lblText"));
        btnOk = form->findChild<QPushButton *>(QStringLiteral("btnOk"));
        btnClose = form->findChild<QPushButton *>(QStringLiteral("btnClose"));
        resize(form->size());
        setMinimumSize(form->size());
        setMaximumSize(form->size());
    }
    if (btnOk) {
        // Hidden by default; a caller that wants an accepting answer must show it through the
        // public pointer.
        btnOk->hide();
        connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    }
    if (btnClose)
        connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        m_pictures[i].load(QLatin1String(pictureFiles[i]));
}

void CDialogMessage::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // kind is a plain int that callers set, so a value outside 0 to 3 draws no picture instead of
    // indexing past the array.
    if (kind < 0 || kind >= int(m_pictures.size()))
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(10, 30), m_pictures[std::size_t(kind)]);
}
