/*
 * Builds a two-button warning box, waits in it and tells whether yes was clicked.
 */
#include "YesNoQuestion.h"

#include <QMessageBox>
#include <QPushButton>

bool askYesNo(QWidget *parent, bool chinese, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(chinese ? QStringLiteral("是") : QStringLiteral("Yes"), QMessageBox::AcceptRole);
    box.addButton(chinese ? QStringLiteral("否") : QStringLiteral("No"), QMessageBox::RejectRole);
    box.exec();
    // Escape or closing the box counts as no, the only button with the reject role.
    return box.clickedButton() == yes;
}
