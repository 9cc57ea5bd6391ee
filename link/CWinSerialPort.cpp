#include "CWinSerialPort.h"

#include "PortTable.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Longest stream drainInput discards, so a babbling line cannot hold it.
constexpr int MaxDrainBytes = 65536;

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
    const QString path = devicePath(m_portNumber);
    if (path.isEmpty())
        return false;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Exclusive like a COM port: a second opener (another program or our
    // other port object) fails here.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !setLine(fd)) {
        ::close(fd);
        return false;
    }
    // Bytes the unit sent while nobody listened answer no request of ours.
    tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    return true;
}

void CWinSerialPort::closePort()
{
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd); // also releases the lock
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
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const qint64 left = WriteDeadlineMs - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p {fd, POLLOUT, 0};
        if (::poll(&p, 1, int(left)) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
}

bool CWinSerialPort::readByte(std::uint8_t *b)
{
    const int fd = m_fd;
    if (fd < 0 || !b)
        return false;
    return ::read(fd, b, 1) == 1;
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
