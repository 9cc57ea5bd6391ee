#include "ApplicationLook.h"

#include <QApplication>

void dressApplication(const QString &styleSheet)
{
    if (qApp->styleSheet() != styleSheet)
        qApp->setStyleSheet(styleSheet);
}
