#include "StartUp.h"

#include "ApplicationLook.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "FormChTool.h"
#include "FormMike.h"
#include "IDEVICE.h"
#include "QtTextGaps.h"
#include "RefreshCode.h"
#include "ScreenFit.h"
#include "TabReadingOrder.h"
#include "ui_MainWindow.h"
#include "WindowContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPushButton>

namespace {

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
    CWidgetDevice *panel = window.form()->widget;
    panel->form()->widget->setKnobSkin(1);

    IDEVICE *device = WindowContext::of(&window).device();
    device->broadcastRefresh(RefreshCode::PageGroup, 1, 0);
    device->setSelectedBand(14);
    device->broadcastRefresh(RefreshCode::StartUp, 0, 0);
    setReadingTabOrder(window.form()->widget);
    fitToScreen(window);
    if (qApp->styleSheet().isEmpty())
        dressApplication(programStyleSheet());
    window.show();
    keepOnWorkArea(window);
    FormChTool *channels = panel->form()->formchtool;
    channels->buttonForPage(0)->setChecked(true);
    channels->selectChannelPage(0);
    // The keyboard starts where reading does, not on the first control the
    // forms happened to build.
    if (QWidget *first = firstShownStop(window.form()->widget))
        first->setFocus(Qt::TabFocusReason);
}
