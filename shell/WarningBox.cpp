/*
 * Builds the same warning box for a blocking and a non-blocking caller, and hands it to one shared
 * observer before it is shown.
 */
#include "WarningBox.h"

#include <QMessageBox>

namespace {
WarningObserver &observer()
{
    static WarningObserver instance;
    return instance;
}
}

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // exec blocks until the box closes, so the observer must run first.
    if (observer())
        observer()(&box);
    box.exec();
}

QMessageBox *openWarning(QWidget *parent, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (observer())
        observer()(box);
    box->open();
    return box;
}

void setWarningObserver(WarningObserver o)
{
    observer() = std::move(o);
}
