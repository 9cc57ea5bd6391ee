/*
 * The handler writes a byte to a non-blocking pipe, and a socket notifier on the read end runs the
 * close callback from the event loop. The pipe is shared by the whole file and also shows whether
 * an instance holds it.
 */
#include "CloseOnSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; the handler may touch nothing else.
int pipeEnds[2] = {-1, -1};

extern "C" void onSignal(int number)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = char(number);
    // A full pipe already holds a close request; losing this one is harmless.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

bool openPipe()
{
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    pipeEnds[0] = pipeEnds[1] = -1;
    return false;
}

void closePipe()
{
    for (int &end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}
} // namespace

CloseOnSignal::CloseOnSignal(std::function<void()> close, QObject *parent)
    : QObject(parent), m_close(std::move(close))
{
    if (pipeEnds[0] >= 0 || !openPipe())
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseOnSignal::readSignals);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
}

CloseOnSignal::~CloseOnSignal()
{
    // Without a notifier the pipe may belong to another instance, so it is left alone.
    if (!m_notifier)
        return;
    // Default handling returns before the pipe closes, while the handler still has somewhere to
    // write.
    for (int number : HandledSignals)
        ::signal(number, SIG_DFL);
    delete m_notifier;
    closePipe();
}

void CloseOnSignal::readSignals()
{
    char bytes[16];
    bool any = false;
    // Drains the pipe, so signals waiting together give one close.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any && m_close)
        m_close();
}
