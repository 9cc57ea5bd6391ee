// The longest stall of the GUI thread's event loop while the connect button
// disconnects from a slow unit (every write left unanswered) with the
// protocol's queue full, next to the longest stall of the same loop idling
// for as long in the same run. Target: at most 100 ms.
//   bench-disconnect [runs]
#include "CHALDENQ.h"
#include "CWidgetDevice.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ListenerHost.h"
#include "UnitEmulator.h"
#include "WarningObserver.h"
#include "CProtocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int TickMs = 5;
constexpr qint64 TargetMs = 100;
constexpr int EffectParam = 0x40;

// Runs f while a 5 ms timer watches the event loop; the longest gap between
// two of its ticks beyond the tick itself.
template <typename F>
qint64 longestStall(F f)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - TickMs);
        last = now;
    });
    tick.start(TickMs);
    f();
    return worst;
}

void clickAndWait(QPushButton *button)
{
    // The flow runs inside the click; queued so that the watch sees it end.
    QTimer::singleShot(0, button, [button] { button->click(); });
    QCoreApplication::processEvents();
    while (!button->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, TickMs);
}

void idleFor(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, TickMs);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(voxdesk);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QTemporaryDir dir;
    const std::string link = dir.filePath(QStringLiteral("unit")).toStdString();
    unitemu::UnitEmulator unit;
    if (!unit.start(link)) {
        std::fprintf(stderr, "emulator: %s\n", unit.lastError().c_str());
        return 1;
    }
    qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(link));
    appObject = new CHALDENQ;
    auto *protocol = dynamic_cast<CProtocol *>(appObject->protocol);

    const ListenerHost host(appObject->device);
    const auto panel = host.make<CWidgetDevice>();
    new WarningObserver(
        [](QMessageBox *box) {
            std::fprintf(stderr, "warning: %s\n", qPrintable(box->text()));
            QTimer::singleShot(0, box, &QMessageBox::accept);
        },
        panel.get());
    panel->show();
    auto *button = panel->form()->formtoolbutton->findChild<QPushButton *>(QStringLiteral("btnConnect"));

    qint64 worstDisconnect = 0;
    qint64 worstIdle = 0;
    bool lastIsDisconnect = true;
    for (int i = 0; i < runs; ++i) {
        unit.clearFaults();
        clickAndWait(button);
        if (appObject->device->isOnline() != 1) {
            std::fprintf(stderr, "run %d did not go online\n", i + 1);
            return 1;
        }
        unit.setFault(unitemu::Fault::NoReply, EffectParam);
        for (int n = 0; n <= CProtocol::MaxQueued; ++n)
            appObject->device->sendEffectParam(3, n);
        if (protocol && protocol->queuedCount() < CProtocol::MaxQueued)
            std::fprintf(stderr, "run %d: the queue was not full\n", i + 1);
        unit.clearFrames();
        QElapsedTimer took;
        took.start();
        worstDisconnect = std::max(worstDisconnect, longestStall([&] { clickAndWait(button); }));
        const qint64 length = took.elapsed();
        worstIdle = std::max(worstIdle, longestStall([&] { idleFor(length); }));
        const auto frames = unit.frames();
        lastIsDisconnect = lastIsDisconnect && !frames.empty() && frames.back().command == 0x03;
        if (appObject->device->isOnline() != 0) {
            std::fprintf(stderr, "run %d did not go offline\n", i + 1);
            return 1;
        }
    }
    std::printf("%-44s %10s\n", "event loop, longest stall", "ms");
    std::printf("%-44s %10lld\n", "disconnect, slow unit, full queue", static_cast<long long>(worstDisconnect));
    std::printf("%-44s %10lld\n", "idle for as long (baseline)", static_cast<long long>(worstIdle));
    std::printf("target %lld ms: %s; disconnect request after the queued edits: %s\n",
                static_cast<long long>(TargetMs), worstDisconnect <= TargetMs ? "met" : "MISSED",
                lastIsDisconnect ? "yes" : "NO");
    appObject->stopLink();
    unit.stop();
    return worstDisconnect <= TargetMs ? 0 : 2;
}
