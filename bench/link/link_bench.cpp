// Times the device link against the emulated unit on a pseudo-terminal:
// connect and read everything the connect flow reads, then the 45 program
// entries, each next to its floor; then the CPU time the protocol thread and
// the process use while the link idles for 10 s. The timings run twice: with
// the pseudo-terminal's own speed, and with the unit pacing its bytes at
// 38400 baud, as a real line does.
//
// The floor of one exchange is the longer of its fixed pause and the time
// its bytes need on the line (10 bits a byte at 38400 baud, request and
// answer) plus the unit's reply time: the pause starts once the request is
// written, so the bytes cross the line during it.
#include "CRemoteDevice.h"
#include "IDISPWIDGET.h"
#include "IProtocolEvent.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"
#include "CProtocol.h"
#include "CWinSerialPort.h"
#include "UnitEmulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr double BitsPerByte = 10.0;
constexpr double Baud = 38400.0;
constexpr int FrameOverhead = 11;     // markers, address, command, length, checksum
constexpr double LongPathPauseMs = 42; // 40 ms before listening, 2 ms in the first pass

// Counts refreshes as they are raised, on whichever thread raises them.
class RefreshCounter : public IDISPWIDGET
{
public:
    void dispRefresh(int cmd, int, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[cmd];
    }
    void dispTimeOut() override {}
    int count(int cmd)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_counts[cmd];
    }

private:
    std::mutex m_mutex; // protects m_counts
    std::map<int, int> m_counts;
};

// Listens after the proxy only to learn the protocol thread's id.
class ThreadSpy : public IProtocolEvent
{
public:
    void onProtocolEvent(std::unique_ptr<DeviceMessage> &) override { tid.store(int(syscall(SYS_gettid))); }
    std::atomic<int> tid{0};
};

// The emulated unit answers as soon as a request is complete.
constexpr double ReplyMs = 0;

// The floor of exchanges of send rows (the unit answers with the number of
// data bytes the request expects): each exchange's floor, summed, with the
// sums of its two parts beside it.
struct Floor
{
    double wireMs = 0;  // bytes on the line plus the reply time
    double pauseMs = 0;
    double totalMs = 0; // per exchange the longer of the two
    Floor operator+(const Floor &o) const { return {wireMs + o.wireMs, pauseMs + o.pauseMs, totalMs + o.totalMs}; }
    Floor operator*(int n) const { return {wireMs * n, pauseMs * n, totalMs * n}; }
};

Floor floorOf(ProtocolTable::Send send)
{
    const ProtocolTable::SendRow &row = ProtocolTable::sendRow(send);
    const int bytes = FrameOverhead + ProtocolTable::dataLength(row) + FrameOverhead + row.replyLength;
    const bool shortPath = row.command == ProtocolCommand::Handshake || row.command == ProtocolCommand::Disconnect;
    const double wire = bytes * BitsPerByte / Baud * 1000.0 + ReplyMs;
    const double pause = shortPath ? double(row.waitMs) : LongPathPauseMs;
    return {wire, pause, std::max(wire, pause)};
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::usleep(200);
    }
    return true;
}

double cpuMsOfThread(int tid)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (tid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double cpuMsOfProcess()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

void report(const char *what, double measuredMs, const Floor &floor)
{
    std::printf("%-42s %8.1f ms   floor %7.1f ms (max per exchange of wire %6.1f, pauses %6.1f)   ratio %5.2f%s\n",
                what, measuredMs, floor.totalMs, floor.wireMs, floor.pauseMs, measuredMs / floor.totalMs,
                measuredMs < floor.totalMs ? "   BELOW THE FLOOR" : "");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    unitemu::UnitEmulator unit;
    if (!dir.isValid() || !unit.start(dir.filePath(QStringLiteral("unit")).toStdString())) {
        std::fprintf(stderr, "cannot start the emulated unit: %s\n", unit.lastError().c_str());
        return 1;
    }
    qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(unit.slavePath()));

    CWinSerialPort port;
    port.setPortNumber(1);
    if (!port.openPort()) {
        std::fprintf(stderr, "cannot open %s\n", unit.slavePath().c_str());
        return 1;
    }
    CProtocol protocol;
    CRemoteDevice device;
    ThreadSpy spy;
    RefreshCounter refreshes;
    protocol.setSerialPort(&port);
    device.setProtocol(&protocol);
    protocol.addListener(&device);
    protocol.addListener(&spy);
    device.addDispWidget(&refreshes);

    using ProtocolTable::Send;
    constexpr int Timeout = 30000;
    int failures = 0;
    const Floor connectFloor = floorOf(Send::Connect);
    const Floor everythingFloor = connectFloor + floorOf(Send::SetupBlockRead) + floorOf(Send::Rs232TableRead)
        + floorOf(Send::IrTableRead) + floorOf(Send::ProgramChunkRead) * 8;
    const Floor entriesFloor = floorOf(Send::ProgramEntryRead) * 45;

    std::printf("link against the emulated unit (%s)\n", unit.slavePath().c_str());
    for (const bool paced : {false, true}) {
        unit.setPaced(paced);
        waitFor([&] { return !protocol.isBusy(); }, Timeout);
        std::printf(paced ? "paced at 38400 baud, as on a real line (never below the floor):\n"
                          : "at the pseudo-terminal's own speed (bytes cross without the line's pace):\n");
        // Connect, then the reads of the connect flow, posted as soon as allowed.
        const int connects = refreshes.count(RefreshCode::Connected);
        const int chunks = refreshes.count(RefreshCode::ProgramChunkRead);
        const int setups = refreshes.count(RefreshCode::SetupBlockRead);
        const int rs232 = refreshes.count(RefreshCode::Rs232TableRead);
        const int ir = refreshes.count(RefreshCode::IrTableRead);
        const int entries = refreshes.count(RefreshCode::ProgramEntryRead);
        QElapsedTimer timer;
        timer.start();
        device.sendConnect();
        failures += !waitFor([&] { return refreshes.count(RefreshCode::Connected) == connects + 1; }, Timeout);
        const double connectMs = timer.nsecsElapsed() / 1e6;
        device.readSetupBlock();
        device.readRs232Table();
        device.readIrKeyTable();
        device.readProgramFromDevice(0, 0);
        failures += !waitFor([&] { return refreshes.count(RefreshCode::ProgramChunkRead) == chunks + 8; }, Timeout);
        const double everythingMs = timer.nsecsElapsed() / 1e6;
        failures += refreshes.count(RefreshCode::SetupBlockRead) != setups + 1
            || refreshes.count(RefreshCode::Rs232TableRead) != rs232 + 1
            || refreshes.count(RefreshCode::IrTableRead) != ir + 1;

        // The 45 entries, each posted once the queue has room.
        waitFor([&] { return !protocol.isBusy(); }, Timeout);
        timer.restart();
        for (int p = 1; p <= 45; ++p) {
            waitFor([&] { return protocol.queuedCount() < CProtocol::MaxQueued; }, Timeout);
            device.readProgramEntry(p);
        }
        failures += !waitFor([&] { return refreshes.count(RefreshCode::ProgramEntryRead) == entries + 45; }, Timeout);
        const double entriesMs = timer.nsecsElapsed() / 1e6;

        report("  connect (status record)", connectMs, connectFloor);
        report("  connect + setup, both tables, program 0", everythingMs, everythingFloor);
        report("  45 program entries", entriesMs, entriesFloor);
    }

    // Idle: no messages for 10 s.
    waitFor([&] { return !protocol.isBusy(); }, Timeout);
    const int tid = spy.tid.load();
    const double threadBefore = cpuMsOfThread(tid);
    const double processBefore = cpuMsOfProcess();
    QThread::sleep(10);
    const double threadAfter = cpuMsOfThread(tid);
    const double processAfter = cpuMsOfProcess();
    if (threadBefore < 0 || threadAfter < 0)
        std::printf("protocol thread idle 10 s: not running (it ends when its queue is empty)\n");
    else
        std::printf("protocol thread idle 10 s: %.1f ms CPU\n", threadAfter - threadBefore);
    std::printf("whole process idle 10 s:   %.1f ms CPU (includes the emulated unit's thread)\n",
                processAfter - processBefore);

    protocol.shutdown(5000);
    protocol.removeListener(&spy);
    protocol.removeListener(&device);
    device.removeDispWidget(&refreshes);
    port.closePort();
    unit.stop();
    if (failures)
        std::fprintf(stderr, "%d step(s) did not complete\n", failures);
    return failures ? 1 : 0;
}
