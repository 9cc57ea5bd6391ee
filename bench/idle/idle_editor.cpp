// bench-idle-editor --unit LINK [--time-ticks SECONDS]: the editor with all
// its pages, online against the emulated unit listening at LINK, left alone
// for bench-idle. With --time-ticks it first times its own ticks for that
// long and prints "tick <us per tick> <ticks timed>"; then it prints
// "ready <tick ms>" and idles, watching nothing but what the editor watches,
// until it is ended by a signal.
#include "CMainWindow.h"
#include "EditorSession.h"
#include "TickMeter.h"

#include <QApplication>

#include <cstdio>

namespace {
constexpr int SettleMs = 3000;

// Every page of the editor shown once, ending on the first.
void visitEveryPage(EditorSession &session)
{
    for (const char *name : {"btnmike", "btnmusic", "btnsub", "btncenter", "btnsurround", "btnmain"})
        session.clickChannel(name);
    for (const char *name : {"btnFile", "btnDevice", "btnsystemsetup"}) {
        session.clickTool(name);
        session.clickTool(name);
    }
    session.clickChannel("btnmike");
}

void timeTicks(QObject *window, int seconds)
{
    TickMeter meter(window);
    runEventLoopFor(seconds * 1000);
    std::printf("tick %.2f %d\n", meter.usPerTick(), meter.ticks());
    std::fflush(stdout);
}
}

int main(int argc, char *argv[])
{
    choosePlatform();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString unit = argumentAfter(arguments, QStringLiteral("--unit"));
    if (unit.isEmpty()) {
        std::fprintf(stderr, "usage: bench-idle-editor --unit LINK [--time-ticks SECONDS]\n");
        return 2;
    }
    EditorSession session;
    if (!session.startOrSay("bench-idle-editor", unit))
        return 1;
    visitEveryPage(session);
    runEventLoopFor(SettleMs);
    if (const int seconds = argumentAfter(arguments, QStringLiteral("--time-ticks")).toInt(); seconds > 0)
        timeTicks(session.window(), seconds);
    std::printf("ready %d\n", CMainWindow::TickMs);
    std::fflush(stdout);
    return app.exec();
}
