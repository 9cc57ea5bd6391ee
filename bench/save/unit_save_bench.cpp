// Times a whole-unit save (the program page's 整机参数保存到电脑: 45 programs
// read chunk by chunk, then the file written) against the emulated unit
// pacing its bytes at 38400 baud, next to its floor in the same run, and
// beside it, run for run, the same save while the unit garbles one answer in
// twenty (a whole frame naming what no read asked for).
//   bench-unit-save [runs]
//
// The floor is the flow's fixed pause after each program plus, for each
// exchange, the longer of its fixed wait before it listens (the protocol's
// 40 ms lead-in and its first 2 ms pass) and the time its bytes need on
// the line (10 bits a byte, the request and its answer): the bytes cross
// the line during that wait. The line's time alone is shown beside it.
#include "CHALDENQ.h"
#include "CWidgetDevice.h"
#include "FileAnswerer.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ListenerHost.h"
#include "ProtocolCommandTable.h"
#include "UnitEmulator.h"
#include "WarningObserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double MsPerByte = 10.0 * 1000.0 / 38400.0;
constexpr int FrameOverhead = 11;   // markers, address, command, length, checksum
constexpr double ExchangeWaitMs = 42; // lead-in and the first pass
constexpr int Programs = 45;
constexpr double PauseAfterProgramMs = 200;
constexpr double Goal = 1.05;
constexpr int OneGarbledIn = 20;
constexpr double GarbledGoal = 1.5;
constexpr qint64 FileBytes = 23232;

// The answer length of a command's reads, from the command table.
int replyLength(std::uint8_t command)
{
    const ProtocolTable::SendRow *rows = ProtocolTable::sendRows();
    for (int i = 0; i < ProtocolTable::sendRowCount(); ++i)
        if (rows[i].command == command && rows[i].send != ProtocolTable::Send::Raw)
            return rows[i].replyLength;
    return 0;
}

struct Floor {
    double lineMs = 0;  // the bytes alone
    double floorMs = 0; // with the fixed waits
};

Floor floorOf(const std::vector<unitemu::LoggedFrame> &frames)
{
    Floor f;
    f.floorMs = Programs * PauseAfterProgramMs;
    for (const unitemu::LoggedFrame &frame : frames) {
        const int bytes = FrameOverhead + int(frame.data.size()) + FrameOverhead + replyLength(frame.command);
        f.lineMs += bytes * MsPerByte;
        f.floorMs += std::max(ExchangeWaitMs, bytes * MsPerByte);
    }
    f.lineMs += Programs * PauseAfterProgramMs;
    return f;
}

void clickAndWait(QPushButton *button)
{
    QTimer::singleShot(0, button, [button] { button->click(); });
    QCoreApplication::processEvents();
    while (!button->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
    unit.setPaced(true);
    if (!unit.start(link)) {
        std::fprintf(stderr, "emulator: %s\n", unit.lastError().c_str());
        return 1;
    }
    qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(link));
    appObject = new CHALDENQ;

    const ListenerHost host(appObject->device);
    const auto panel = host.make<CWidgetDevice>();
    new WarningObserver(
        [](QMessageBox *box) {
            std::fprintf(stderr, "warning: %s\n", qPrintable(box->text()));
            QTimer::singleShot(0, box, &QMessageBox::accept);
        },
        panel.get());
    const QString path = dir.filePath(QStringLiteral("unit.adf"));
    new FileAnswerer([&](QWidget *, FileDialogs::Mode, const QString &) { return FileDialogs::Answer{path, QString()}; },
                     panel.get());
    panel->show();
    clickAndWait(panel->form()->formtoolbutton->findChild<QPushButton *>(QStringLiteral("btnConnect")));
    if (appObject->device->isOnline() != 1) {
        std::fprintf(stderr, "did not go online\n");
        return 1;
    }
    appObject->device->broadcastTimeOut(); // enables the whole-unit buttons
    auto *save = panel->form()->formprog->findChild<QPushButton *>(QStringLiteral("btn_allsavefile"));

    std::vector<double> took;
    std::vector<double> garbledTook;
    std::vector<double> floors;
    std::vector<double> lines;
    const auto timedSave = [&](int run) {
        QFile::remove(path);
        unit.clearFrames();
        QElapsedTimer clock;
        clock.start();
        clickAndWait(save);
        const double ms = double(clock.elapsed());
        if (QFile(path).size() != FileBytes) {
            std::fprintf(stderr, "run %d wrote no whole file\n", run + 1);
            return -1.0;
        }
        return ms;
    };
    for (int i = 0; i < runs; ++i) {
        const double clean = timedSave(i);
        if (clean < 0)
            return 1;
        took.push_back(clean);
        const Floor f = floorOf(unit.frames());
        floors.push_back(f.floorMs);
        lines.push_back(f.lineMs);
        unit.setSeed(unsigned(i + 1));
        unit.setRandomFault(unitemu::Fault::Mangle, OneGarbledIn);
        const double garbled = timedSave(i);
        unit.setRandomFault(unitemu::Fault::Mangle, 0);
        if (garbled < 0)
            return 1;
        garbledTook.push_back(garbled);
    }
    const double saveMs = median(took);
    const double floorMs = median(floors);
    const double ratio = saveMs / floorMs;
    std::printf("%-52s %10s\n", "whole-unit save, 38400 baud (median of runs)", "ms");
    std::printf("%-52s %10.0f\n", "voxdesk", saveMs);
    std::printf("%-52s %10.0f\n", "floor: pauses, exchange waits or line time", floorMs);
    std::printf("%-52s %10.0f\n", "pauses and line time alone (not judged)", median(lines));
    std::printf("ratio %.3f, goal at most %.2f: %s\n", ratio, Goal, ratio <= Goal ? "met" : "MISSED");
    const double garbledMs = median(garbledTook);
    const double garbledRatio = garbledMs / saveMs;
    std::printf("%-52s %10.0f\n", "voxdesk, one answer in 20 garbled", garbledMs);
    std::printf("garbled / clean %.3f, goal at most %.2f: %s\n", garbledRatio, GarbledGoal,
                garbledRatio <= GarbledGoal ? "met" : "MISSED");
    appObject->stopLink();
    unit.stop();
    return ratio <= Goal && garbledRatio <= GarbledGoal ? 0 : 2;
}
