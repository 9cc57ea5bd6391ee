/*
 * Plays a serial unit on the master side of a pseudo-terminal, while the code under test opens the
 * slave path. A background thread gathers bytes, cuts them into request frames, logs each command
 * and writes back what the script returns. Stopping means setting the flag and joining the thread
 * before the master is closed.
 */
#include "PtyPeer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyPeer::PtyPeer(Script script) : m_script(std::move(script))
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        // Marks the peer invalid; no thread has been started yet.
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    // Started last, because serve() uses m_master without a lock.
    m_thread = std::thread([this] { serve(); });
}

PtyPeer::~PtyPeer()
{
    m_stop = true;
    // After unplug() or a failed open there is no thread to join.
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPeer::unplug()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    // Keeps the destructor from closing the same descriptor number again.
    m_master = -1;
}

std::vector<std::uint8_t> PtyPeer::commandsSeen() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_commands;
}

void PtyPeer::serve()
{
    std::vector<std::uint8_t> buf;
    while (!m_stop) {
        // The 10 ms timeout lets the loop notice m_stop on a quiet line.
        pollfd p {m_master, POLLIN, 0};
        const int r = ::poll(&p, 1, 10);
        if (r <= 0)
            continue;
        if (!(p.revents & POLLIN)) {
            // No slave open: the master reports a hang-up until one opens.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::uint8_t chunk[256];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        buf.insert(buf.end(), chunk, chunk + n);
        // Frames: 11 22 33 0A 01 cmd len data.. sum 44 55 66.
        for (;;) {
            std::size_t start = 0;
            // Stops with the last two bytes kept, since they may begin a marker split across
            // reads: 00 11 22 leaves 11 22.
            while (start + 2 < buf.size() && !(buf[start] == 0x11 && buf[start + 1] == 0x22 && buf[start + 2] == 0x33))
                ++start;
            buf.erase(buf.begin(), buf.begin() + std::ptrdiff_t(start));
            // The first test makes buf[6] readable. A frame is 7 head bytes, the data, a sum and 3
            // tail bytes, so a length of 2 needs 13.
            if (buf.size() < 7 || buf.size() < 11u + buf[6])
                break;
            const std::uint8_t command = buf[5];
            const std::vector<std::uint8_t> data(buf.begin() + 7, buf.begin() + 7 + buf[6]);
            buf.erase(buf.begin(), buf.begin() + 11 + buf[6]);
            {
                // Logged before the reply goes out, so a caller holding the reply finds its
                // command listed. The lock ends before the script runs, so the script may call
                // commandsSeen().
                std::lock_guard<std::mutex> lock(m_lock);
                m_commands.push_back(command);
            }
            const std::vector<std::uint8_t> reply = m_script(command, data);
            if (!reply.empty() && ::write(m_master, reply.data(), reply.size()) < 0) {
            }
        }
    }
}
