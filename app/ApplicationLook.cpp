#include "ApplicationLook.h"

#include "FocusRing.h"

#include <QApplication>

void dressApplication(const QString &styleSheet)
{
    FocusRing::install();
    if (qApp->styleSheet() != styleSheet)
        qApp->setStyleSheet(styleSheet);
}
