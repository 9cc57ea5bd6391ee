#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "LabelTables.h"
#include "StartUp.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    // The application object comes first: the link objects own threads and timers.
    QApplication app(argc, argv);
    // Values are shown and read with "." and no grouping, whatever the locale.
    QLocale::setDefault(QLocale::c());
    appObject = new CHALDENQ;
    LabelTables::ensureBuilt();

    int result = 0;
    {
        CMainWindow window;
        startUp(window);
        result = app.exec();
    }
    appObject->stopLink();
    return result;
}
