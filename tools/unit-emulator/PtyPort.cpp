/*
 * Runs the master end of a pseudo-terminal and manages a symbolic link that can point at its
 * slave. A failed open() leaves no descriptor behind; after a successful one, read() and write()
 * use the non-blocking master, while the slave descriptor carries the line settings and lets
 * waitUntilRead() see what is still unread. The two link functions share no state with the class
 * and work on paths alone.
 */
#include "PtyPort.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <termios.h>
#include <unistd.h>

namespace unitemu {

namespace {

std::string systemError(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// The frames carry 0x03, 0x0A, 0x11 and 0x13: no echo, no line editing, no
// flow control characters, no newline translation.
bool makeRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

PtyPort::~PtyPort() { close(); }

bool PtyPort::open(std::string &error)
{
    close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        // The message is built before close(), which could overwrite errno.
        error = systemError("pseudo-terminal set-up");
        close();
        return false;
    }
    const int flags = fcntl(master_, F_GETFL);
    // read() relies on this to return at once, and write() to keep its deadline.
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
    keeper_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (keeper_ < 0 || !makeRaw(keeper_)) {
        error = systemError("slave set-up");
        close();
        return false;
    }
    return true;
}

void PtyPort::close()
{
    if (keeper_ >= 0)
        ::close(keeper_);
    if (master_ >= 0)
        ::close(master_);
    keeper_ = -1;
    master_ = -1;
    slavePath_.clear();
}

PtyPort::ReadResult PtyPort::read(std::uint8_t *buffer, std::size_t size, std::size_t &count)
{
    count = 0;
    const ssize_t n = ::read(master_, buffer, size);
    if (n > 0) {
        count = static_cast<std::size_t>(n);
        return ReadResult::Data;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return ReadResult::Nothing;
    // End of file and every error other than the two above land here, also the bad descriptor of a
    // closed port.
    return ReadResult::NoPeer;
}

// Tries the write before looking at the clock, so even a timeout of 0 sends what fits at once. On
// false, part of the bytes may already have gone out.
bool PtyPort::write(const std::uint8_t *bytes, std::size_t count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(master_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        // Sleeps until there is room, in slices of at most 20 ms, so the deadline is checked again
        // soon.
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left < 20 ? left : 20));
    }
    return true;
}

void PtyPort::waitUntilRead(int timeoutMs)
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    // Written bytes reach the slave's queue a moment after write returns.
    const auto settle = milliseconds(20);
    while (keeper_ >= 0 && steady_clock::now() - start < milliseconds(timeoutMs)) {
        int waiting = 0;
        // TIOCINQ counts the unread bytes without taking them. A count of 0 is believed only once
        // 20 ms have passed since the start; before that the bytes may still be on their way.
        if (ioctl(keeper_, TIOCINQ, &waiting) != 0 || (waiting == 0 && steady_clock::now() - start >= settle))
            return;
        std::this_thread::sleep_for(milliseconds(2));
    }
}

bool pointLink(const std::string &link, const std::string &target, std::string &error)
{
    struct stat st{};
    // lstat looks at the link itself; stat would follow it and report the terminal behind it.
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = link + " exists and is not a symbolic link";
        return false;
    }
    // A new link renamed over the old one: an opener never finds no link.
    const std::string temporary = link + ".new" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        error = systemError(("symlink " + link).c_str());
        return false;
    }
    // rename replaces the old link in one step, which needs both names in the same directory,
    // hence the suffix on the link's own path.
    if (rename(temporary.c_str(), link.c_str()) != 0) {
        error = systemError(("rename to " + link).c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void removeLink(const std::string &link, const std::string &target)
{
    char buffer[512];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n < 0 || target.empty())
        return;
    // readlink adds no terminating zero; the size passed above leaves one byte for it.
    buffer[n] = 0;
    // A link that has since been pointed at another terminal stays in place.
    if (target == buffer)
        ::unlink(link.c_str());
}

} // namespace unitemu
