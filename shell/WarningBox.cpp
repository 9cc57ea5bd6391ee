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
    if (observer())
        observer()(&box);
    box.exec();
}

void setWarningObserver(WarningObserver o)
{
    observer() = std::move(o);
}
