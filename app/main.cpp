#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CProtocol.h"
#include "CloseOnSignal.h"
#include "DisplayWatch.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "StartUp.h"

#include <QApplication>
#include <QLocale>

#include <chrono>
#include <thread>

namespace {
constexpr auto DisconnectWait = std::chrono::milliseconds(1000);
constexpr auto PollStep = std::chrono::milliseconds(10);

// The display is gone and Qt is about to exit: no event may run any more,
// so the disconnect request is posted and its exchange awaited directly.
void endSessionWithoutEvents()
{
    if (!appObject)
        return;
    IDEVICE *device = appObject->device;
    if (device && device->isOnline() > 0) {
        device->disconnectOnClose();
        const auto *protocol = dynamic_cast<const CProtocol *>(appObject->protocol);
        const auto deadline = std::chrono::steady_clock::now() + DisconnectWait;
        while (protocol && (protocol->isBusy() || protocol->queuedCount() > 0)
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(PollStep);
    }
    appObject->stopLink();
}
} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    DisplayWatch::install(endSessionWithoutEvents);
    // The application object comes first: the link objects own threads and timers.
    QApplication app(argc, argv);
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
