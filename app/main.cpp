#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CloseOnSignal.h"
#include "CommandLine.h"
#include "DisplayWatch.h"
#include "LabelTables.h"
#include "StartUp.h"
#include "TextLocale.h"

#include <QApplication>
#include <QLocale>

#include <chrono>
#include <thread>

namespace {
// The display is gone and Qt is about to exit: no event may run any more,
// so the time of the goodbye passes asleep.
void endSessionWithoutEvents()
{
    if (!appObject)
        return;
    appObject->sayGoodbye([](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
    appObject->stopLink();
}
} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    Q_INIT_RESOURCE(voxdesk);
    DisplayWatch::install(endSessionWithoutEvents);
    preferSimplifiedChineseFonts();
    // The application object comes first: the link objects own threads and timers.
    QApplication app(argc, argv);
    matchTextLocaleToQt();
    DisplayWatch::started();
    // Values are shown and read with "." and no grouping, whatever the locale.
    QLocale::setDefault(QLocale::c());
    appObject = new CHALDENQ;
    LabelTables::ensureBuilt();

    int result = 0;
    {
        CMainWindow window(nullptr, programStyleSheet());
        CloseOnSignal signalClose([&window] { window.closeFromOutside(); });
        startUp(window);
        result = app.exec();
    }
    appObject->stopLink();
    return result;
}
