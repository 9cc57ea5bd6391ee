#include "WarningBox.h"

#include "WarningObserver.h"

#include <QMessageBox>

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    if (const auto *observer = WarningObserver::of(parent))
        observer->observe(&box);
    box.exec();
}

QMessageBox *openWarning(QWidget *parent, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (const auto *observer = WarningObserver::of(parent))
        observer->observe(box);
    box->open();
    return box;
}
