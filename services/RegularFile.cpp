#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
}

QString notRegularText()
{
    return QStringLiteral("not a regular file");
}

Result checkSaveTarget(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return {Status::NotRegular, notRegularText()};
    return {};
}

Result openForReading(QFile &file)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    // Looked at first so that a device is not even opened (opening some has
    // side effects); looked at again on the open descriptor, in case the name
    // was swapped in between.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return {Status::OpenFailed, systemText(errno)};
    if (!S_ISREG(st.st_mode))
        return {Status::NotRegular, notRegularText()};
    const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {Status::OpenFailed, systemText(errno)};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Status::NotRegular, notRegularText()};
    }
    // Reads of a regular file never wait; the flag only mattered for open().
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Status::OpenFailed, file.errorString()};
    }
    return {};
}

}
