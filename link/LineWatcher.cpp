#include "LineWatcher.h"

#include <cerrno>
#include <climits>
#include <iterator>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t EntryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Events on the directory itself, or lost ones, may concern any entry in it.
constexpr std::uint32_t WholeDirectory = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW;

QByteArray directoryOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

} // namespace

LineWatcher::~LineWatcher()
{
    stop();
}

bool LineWatcher::start(int fd, const QByteArray &path)
{
    stop();
    m_files = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    bool ok = m_files >= 0 && m_wake >= 0;
    // Follow the links from the name the user gave to the device node: a
    // change to any of them can make the name mean another device. A longer
    // chain is watched where it starts.
    QByteArray entry = path;
    for (int hop = 0; ok && hop < int(std::size(m_entries)); ++hop) {
        ok = watchEntry(entry);
        char target[PATH_MAX];
        const ssize_t n = ::readlink(entry.constData(), target, sizeof target);
        if (n <= 0)
            break;
        const QByteArray to(target, int(n));
        entry = to.startsWith('/') ? to : directoryOf(entry) + '/' + to;
    }
    if (!ok) {
        stop();
        return false;
    }
    m_event = false;
    m_watching = true;
    m_thread = std::thread([this, fd] { run(fd); });
    return true;
}

bool LineWatcher::watchEntry(const QByteArray &path)
{
    const int wd = inotify_add_watch(m_files, directoryOf(path).constData(), EntryEvents);
    if (wd < 0)
        return false;
    m_entries[m_entryCount++] = {wd, path.mid(path.lastIndexOf('/') + 1)};
    return true;
}

void LineWatcher::stop()
{
    m_watching = false;
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        if (::write(m_wake, &one, sizeof one) != sizeof one) {
            // An eventfd write fails only when its counter is full, which
            // wakes the thread all the same.
        }
        m_thread.join();
    }
    for (int *fd : {&m_files, &m_wake}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_entryCount = 0;
}

void LineWatcher::run(int fd)
{
    // No events asked of the terminal: poll reports its hang-up regardless.
    pollfd p[3] = {{fd, 0, 0}, {m_files, POLLIN, 0}, {m_wake, POLLIN, 0}};
    for (;;) {
        if (::poll(p, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            // Cannot watch any more: the owner looks for itself from now on.
            m_watching = false;
            m_event = true;
            return;
        }
        if (p[2].revents)
            return;
        if (p[0].revents) {
            m_event = true;
            p[0].fd = -1; // a hung-up terminal reports it on every poll
        }
        if (p[1].revents && readFileEvents())
            m_event = true;
    }
}

bool LineWatcher::readFileEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool concerns = false;
    for (;;) {
        const ssize_t n = ::read(m_files, buffer, sizeof buffer);
        if (n <= 0)
            return concerns || (n < 0 && errno != EAGAIN && errno != EINTR);
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & WholeDirectory) {
                concerns = true;
                continue;
            }
            const QByteArray name(e->name, int(qstrnlen(e->name, e->len)));
            for (int i = 0; i < m_entryCount; ++i)
                concerns = concerns || (m_entries[i].wd == e->wd && m_entries[i].name == name);
        }
    }
}
