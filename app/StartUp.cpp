#include "StartUp.h"

#include "ApplicationLook.h"
#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "FormDeviceSetup.h"
#include "FormMike.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "CWidgetDevice.h"
#include "FormChTool.h"
#include "IDEVICE.h"
#include "PagePointers.h"
#include "QtTextGaps.h"
#include "RefreshCode.h"
#include "ScreenFit.h"
#include "TabReadingOrder.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPushButton>

namespace {

void fillPagePointers(CWidgetDevice *panel)
{
    chToolPage = panel->form()->formchtool;
    mikePage = panel->form()->widget;
    systemSetupPage = panel->form()->formsystemsetup;
    deviceSetupPage = panel->form()->Formdevicesetup;
    progPage = panel->form()->formprog;
}

// Qt's own texts (file dialogs, message box buttons) in the program's language.
void loadQtChineseTexts()
{
    static QTranslator qtTexts;
    if (qtTexts.isEmpty()
        && qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
        static QtTextGaps gaps;
        QCoreApplication::installTranslator(&gaps);
        // Only Qt's own dialogs take these texts; the pages keep the texts
        // their language setting gave them instead of re-reading their forms.
        QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
    }
}

} // namespace

QString programStyleSheet()
{
    QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

void startUp(CMainWindow &window)
{
    loadQtChineseTexts();
    fillPagePointers(window.form()->widget);
    if (mikePage)
        mikePage->setKnobSkin(1);

    IDEVICE *device = appObject->device;
    device->broadcastRefresh(RefreshCode::PageGroup, 1, 0);
    device->setSelectedBand(14);
    device->broadcastRefresh(RefreshCode::StartUp, 0, 0);
    setReadingTabOrder(window.form()->widget);
    fitToScreen(window);
    if (qApp->styleSheet().isEmpty())
        dressApplication(programStyleSheet());
    window.show();
    keepOnWorkArea(window);
    chToolPage->buttonForPage(0)->setChecked(true);
    chToolPage->selectChannelPage(0);
    // The keyboard starts where reading does, not on the first control the
    // forms happened to build.
    if (QWidget *first = firstShownStop(window.form()->widget))
        first->setFocus(Qt::TabFocusReason);
}
