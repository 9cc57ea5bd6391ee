/*
 * Qt's messages pass through one handler with two phases. Between install() and started() they are
 * queued, and a fatal one ends the process; afterwards they go to the previous handler or, without
 * one, to standard error. The first warning of a broken X11 connection on the GUI thread also runs
 * the loss action.
 */
#include "DisplayWatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace DisplayWatch {

namespace {
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Set before the application object and not changed afterwards.
QtMessageHandler previous = nullptr;
std::function<void()> lossAction;
// Guards starting and held: Qt's own threads may speak during the start.
std::mutex heldLock;
bool starting = false;
std::vector<HeldMessage> held;
// Only the GUI thread reads and writes it.
bool lossSeen = false;

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (previous) {
        previous(type, context, text);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::unique_lock<std::mutex> lock(heldLock);
    if (starting) {
        if (type == QtFatalMsg) {
            // No platform could open its display: say which display, once.
            const std::string line = noDisplayLine(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                                   std::getenv("QT_QPA_PLATFORM"));
            std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            // Returning from a fatal message would let Qt abort; _Exit also skips exit handlers
            // and static destructors.
            std::_Exit(1);
        }
        // The context holds bare pointers, so the category is copied; file, line and function are
        // not kept.
        held.push_back({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    // The mutex is not recursive, and what runs below may itself log.
    lock.unlock();
    // Qt's X11 plugin says this and then exits: end the session first.
    if (type == QtWarningMsg && !lossSeen && text.startsWith(QLatin1String("The X11 connection broke"))
        && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // Set before the action, so that a repeated warning during it cannot start it again.
        lossSeen = true;
        passOn(type, context, text);
        if (lossAction)
            lossAction();
        return;
    }
    passOn(type, context, text);
}
} // namespace

void install(std::function<void()> onLoss)
{
    lossAction = std::move(onLoss);
    // Set before the handler goes in, so that even the first message is held.
    starting = true;
    previous = qInstallMessageHandler(handler);
}

void started()
{
    // Taken out under the lock but replayed without it, since passOn() may log; another thread's
    // new message can overtake the held ones.
    std::vector<HeldMessage> said;
    {
        std::lock_guard<std::mutex> lock(heldLock);
        starting = false;
        said.swap(held);
    }
    for (const HeldMessage &m : said) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        passOn(m.type, context, m.text);
    }
}

std::string noDisplayLine(const char *display, const char *waylandDisplay, const char *platform)
{
    // An empty variable counts as unset: DISPLAY ":0" with the others empty gives "voxdesk: cannot
    // open the display DISPLAY=:0".
    auto given = [](const char *v) { return v && *v; };
    std::string line = "voxdesk: ";
    if (!given(display) && !given(waylandDisplay)) {
        line += "no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    } else {
        line += "cannot open the display";
        if (given(display))
            line += std::string(" DISPLAY=") + display;
        if (given(waylandDisplay))
            line += std::string(" WAYLAND_DISPLAY=") + waylandDisplay;
    }
    if (given(platform))
        line += std::string(" with QT_QPA_PLATFORM=") + platform;
    return line;
}

}
