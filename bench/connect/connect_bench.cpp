// Times the connect flow, click to online, against the emulated unit, next
// to the sum of the fixed waits the flow makes on that path.
//   bench-connect [runs]
// It runs the editor as the editor runs: the compiled resources, the main
// window with its style sheet and tick, the start-up steps; the device
// panel's own setup, system setup and program pages confirm the reads.
#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "StartUp.h"
#include "UnitEmulator.h"
#include "WarningObserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Waits of a connect from offline whose port opens at once, in ms: the
// start, the port search (two 100 ms waits, at least one 25 ms poll and the
// pause after it), the online check, opening the port, the connect request,
// the three table reads, the program read, the final wait and the end step.
// The program read's eight chunks go one after another, each behind the
// protocol's 40 ms lead-in and one 2 ms pass.
constexpr int ProgramReadMs = 8 * (40 + 2);
constexpr int FixedWaitsMs = 30 + 100 + 200 + 25 + 30 + 100 + (80 + 30 + 20 + 20) + 200
                             + (10 + 200 + 200 + 200) + ProgramReadMs + 200 + 30;

void clickAndWait(QPushButton *button)
{
    // The flow runs inside the click; queue it so the timer sees it end.
    QTimer::singleShot(0, button, [button] { button->click(); });
    QCoreApplication::processEvents();
    while (!button->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(voxdesk);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir dir;
    const std::string link = dir.filePath(QStringLiteral("unit")).toStdString();
    unitemu::UnitEmulator unit;
    if (!unit.start(link)) {
        std::fprintf(stderr, "emulator: %s\n", unit.lastError().c_str());
        return 1;
    }
    qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(link));
    appObject = new CHALDENQ;
    LabelTables::ensureBuilt();
    CMainWindow window;
    new WarningObserver(
        [](QMessageBox *box) {
            std::fprintf(stderr, "warning: %s\n", qPrintable(box->text()));
            QTimer::singleShot(0, box, &QMessageBox::accept);
        },
        &window);
    startUp(window);
    auto *panel = window.findChild<CWidgetDevice *>();
    auto *connect = panel ? panel->form()->formtoolbutton->findChild<QPushButton *>(QStringLiteral("btnConnect")) : nullptr;
    if (!connect) {
        std::fprintf(stderr, "no connect button\n");
        return 1;
    }

    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        clickAndWait(connect);
        const qint64 took = clock.elapsed();
        if (appObject->device->isOnline() != 1) {
            std::fprintf(stderr, "run %d did not go online\n", i + 1);
            return 1;
        }
        times.push_back(took);
        clickAndWait(connect); // disconnect before the next run
    }
    std::sort(times.begin(), times.end());
    const qint64 median = times[times.size() / 2];
    std::printf("%-28s %10s %10s %8s\n", "step", "median ms", "floor ms", "over");
    std::printf("%-28s %10lld %10d %7.1f%%\n", "connect flow (to online)", static_cast<long long>(median),
                FixedWaitsMs, 100.0 * double(median - FixedWaitsMs) / FixedWaitsMs);
    std::printf("(floor: the flow's fixed waits, with the program read's chunk exchanges at the protocol's lead-in)\n");
    appObject->stopLink();
    unit.stop();
    return 0;
}
