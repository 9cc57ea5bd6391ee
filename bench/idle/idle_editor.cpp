// bench-idle-editor: the editor with all its pages, online against the
// emulated unit and left alone, for bench-idle. Prints "ready <tick ms>"
// once every page has been shown and the editor has settled. A line "tick SECONDS" on
// its input has it time its own ticks for that long and print
// "tick <us per tick> <ticks timed>".
#include "CMainWindow.h"
#include "EditorSession.h"
#include "TickMeter.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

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
    EditorSession session;
    if (!session.startOrSay("bench-idle-editor"))
        return 1;
    visitEveryPage(session);
    runEventLoopFor(SettleMs);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            app.quit();
            return;
        }
        int seconds = 0;
        if (std::sscanf(line, "tick %d", &seconds) == 1 && seconds > 0)
            timeTicks(session.window(), seconds);
    });
    std::printf("ready %d\n", CMainWindow::TickMs);
    std::fflush(stdout);
    return app.exec();
}
