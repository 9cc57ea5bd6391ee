#include "PortOpenFailure.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>

namespace PortOpenFailures {

namespace {
struct Reason
{
    PortOpenFailure failure;
    int rank; // higher tells the user more
    const char *chinese;
    const char *english;
};

// %1 is the group a permission failure names.
const Reason reasons[] = {
    {PortOpenFailure::None, 0, "", ""},
    {PortOpenFailure::NotInTable, 1, "没有对应的设备文件", "no device file is set for it"},
    {PortOpenFailure::NoSuchFile, 2, "设备文件不存在", "no such file"},
    {PortOpenFailure::Other, 3, "无法打开", "cannot be opened"},
    {PortOpenFailure::NotSerial, 4, "不是串口设备", "not a serial device"},
    {PortOpenFailure::Busy, 5, "端口正被其他程序占用", "busy: another program has it open"},
    {PortOpenFailure::PermissionDenied, 6, "没有权限打开，请把用户加入 %1 组后重新登录",
     "permission denied: add the user to the %1 group and log in again"},
};

const Reason &reasonOf(PortOpenFailure failure)
{
    for (const Reason &r : reasons)
        if (r.failure == failure)
            return r;
    return reasons[0];
}
} // namespace

PortOpenFailure fromOpenErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return PortOpenFailure::NoSuchFile;
    case EACCES:
    case EPERM:
    case EROFS:
        return PortOpenFailure::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortOpenFailure::Busy;
    case ENXIO:
    case ENODEV:
    case ENOTTY:
    case EIO:
    case EISDIR:
        return PortOpenFailure::NotSerial;
    default:
        return PortOpenFailure::Other;
    }
}

QString describe(int port, const QString &path, PortOpenFailure failure, bool chinese, const QString &group)
{
    const Reason &r = reasonOf(failure);
    QString reason = QString::fromUtf8(chinese ? r.chinese : r.english);
    if (failure == PortOpenFailure::PermissionDenied)
        reason = reason.arg(group.isEmpty() ? QStringLiteral("dialout") : group);
    const QString file = path.isEmpty() ? QStringLiteral("-") : path;
    return QStringLiteral("COM%1 (%2): %3").arg(port).arg(file, reason);
}

QString fileGroup(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(path.toLocal8Bit().constData(), &st) != 0)
        return {};
    const group *g = ::getgrgid(st.st_gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}

bool tellsMore(PortOpenFailure a, PortOpenFailure b)
{
    return reasonOf(a).rank > reasonOf(b).rank;
}

} // namespace PortOpenFailures
