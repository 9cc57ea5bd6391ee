#include "CWinSerialPort.h"

#include "PortTable.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Longest stream drainInput discards, so a babbling line cannot hold it.
constexpr int MaxDrainBytes = 65536;
// How often the device file of a line without a watcher is looked at: a
// pulled adapter hangs its line up, which the poll sees at once; the file is
// the second witness.
constexpr qint64 FileLookMs = 1000;

bool setLine(int fd)
{
    termios tio {};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    // Raw: the frames carry 0x03, 0x0A, 0x11 and 0x13.
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, B38400) != 0 || cfsetospeed(&tio, B38400) != 0)
        return false;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    // A serial node without a UART behind it fails here with EIO; a
    // pseudo-terminal has no modem lines and reports ENOTTY, which is fine.
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
        return false;
    return true;
}

} // namespace

CWinSerialPort::~CWinSerialPort()
{
    closePort();
}

QString CWinSerialPort::devicePath(int n)
{
    return PortTable::current().devicePath(n);
}

void CWinSerialPort::setPortNumber(int n)
{
    if (n == m_portNumber)
        return;
    m_portNumber = n;
    m_lost = false;
    if (isOpen()) {
        closePort();
        openPort();
    }
}

int CWinSerialPort::portNumber() const
{
    return m_portNumber;
}

bool CWinSerialPort::openPort()
{
    if (isOpen())
        return true;
    m_openFailure = PortOpenFailure::Other;
    if (m_lost)
        return false;
    const QString path = devicePath(m_portNumber);
    if (path.isEmpty()) {
        m_openFailure = PortOpenFailure::NotInTable;
        return false;
    }
    const QByteArray localPath = path.toLocal8Bit();
    const int fd = ::open(localPath.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openFailure = PortOpenFailures::fromOpenErrno(errno);
        return false;
    }
    // Exclusive like a COM port: a second opener (another program or our
    // other port object) fails here.
    struct stat st {};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_openFailure = PortOpenFailure::Busy;
        ::close(fd);
        return false;
    }
    if (!setLine(fd) || fstat(fd, &st) != 0) {
        m_openFailure = PortOpenFailure::NotSerial;
        ::close(fd);
        return false;
    }
    // Programs that ignore the lock are kept out by the terminal itself.
    ioctl(fd, TIOCEXCL);
    m_openedPath = localPath;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_fileLooked.invalidate();
    m_watcher.start(fd, localPath);
    // Bytes the unit sent while nobody listened answer no request of ours.
    tcflush(fd, TCIOFLUSH);
    m_openFailure = PortOpenFailure::None;
    m_fd = fd;
    return true;
}

void CWinSerialPort::release()
{
    // The watcher polls the descriptor: it ends before the descriptor does.
    m_watcher.stop();
    const int fd = m_fd.exchange(-1);
    if (fd < 0)
        return;
    ioctl(fd, TIOCNXCL);
    ::close(fd); // also releases the lock
}

void CWinSerialPort::closePort()
{
    m_lost = false;
    release();
}

bool CWinSerialPort::meansGone(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

void CWinSerialPort::markLost()
{
    m_lost = true;
    release();
}

bool CWinSerialPort::isLost() const
{
    return m_lost;
}

bool CWinSerialPort::checkLine()
{
    const int fd = m_fd;
    if (fd < 0)
        return !m_lost;
    // A watched line is looked at only when something happened to it, so an
    // idle one costs nothing.
    const bool watched = m_watcher.isWatching();
    if (watched && !m_watcher.takeEvent())
        return true;
    pollfd p {fd, POLLIN, 0};
    const bool hungUp = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
    // The file a USB adapter leaves behind disappears, or now names another
    // device. Without a watcher, the path lookup is the dearest part of an
    // idle tick and a hang-up is seen at once anyway: once a second will do.
    bool moved = false;
    if (watched || !m_fileLooked.isValid() || m_fileLooked.hasExpired(FileLookMs)) {
        m_fileLooked.start();
        struct stat st {};
        moved = ::stat(m_openedPath.constData(), &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode;
    }
    if (hungUp || moved)
        markLost();
    return !m_lost;
}

bool CWinSerialPort::writeByte(std::uint8_t b)
{
    const int fd = m_fd;
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const ssize_t n = ::write(fd, &b, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (meansGone(errno))
                markLost();
            return false;
        }
        const qint64 left = WriteDeadlineMs - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p {fd, POLLOUT, 0};
        if (::poll(&p, 1, int(left)) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            markLost();
            return false;
        }
    }
}

bool CWinSerialPort::readByte(std::uint8_t *b)
{
    const int fd = m_fd;
    if (fd < 0 || !b)
        return false;
    // Like asking the driver how much is queued: a hang-up shows here too,
    // and a read of nothing is not mistaken for a device that went away.
    pollfd p {fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // Bytes that arrived before the hang-up are still handed out.
        if ((p.revents & POLLIN) && ::read(fd, b, 1) == 1)
            return true;
        markLost();
        return false;
    }
    const ssize_t n = ::read(fd, b, 1);
    if (n == 1)
        return true;
    // Waiting input that reads as end of file, or a read error of a vanished
    // device, means the line is gone.
    if (n == 0 || (n < 0 && meansGone(errno)))
        markLost();
    return false;
}

bool CWinSerialPort::reserved6(int)
{
    return false;
}

bool CWinSerialPort::isOpen() const
{
    return m_fd >= 0;
}

void CWinSerialPort::drainInput()
{
    std::uint8_t b = 0;
    for (int i = 0; i < MaxDrainBytes && readByte(&b); ++i) {
    }
}
