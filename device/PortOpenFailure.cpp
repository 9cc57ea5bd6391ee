/*
 * Turns a failed open into a message the user can act on. fromOpenErrno sorts the system error
 * into a kind, and one table gives that kind its texts and its rank for tellsMore. describe puts
 * the message together; for a permission failure it also uses the owner, group and mode that the
 * caller passes in, as fileAccess reports them.
 */
#include "PortOpenFailure.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace PortOpenFailures {

namespace {
// reasonOf searches by kind, so the rows may stand in any order except the first, which is its
// fallback.
struct Reason
{
    PortOpenFailure failure;
    int rank; // higher tells the user more
    const char *chinese;
    const char *english;
};

// %1 is the group a permission failure names; the owner's texts follow.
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

const char ownedChinese[] = "没有权限打开（属主 %1，组 %2，权限 %3）";
const char ownedEnglish[] = "permission denied (owner %1, group %2, mode %3)";

// Joining the group helps only when the group may read and write.
bool groupMayReadWrite(unsigned mode)
{
    return (mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

// Mode 0660 with a named group advises joining that group; mode 0600 shows owner, group and mode
// instead, since joining would not help.
QString permissionReason(const Reason &r, bool chinese, const FileAccess &access)
{
    if (!access.known)
        return QString::fromUtf8(chinese ? r.chinese : r.english).arg(QStringLiteral("dialout"));
    if (groupMayReadWrite(access.mode) && !access.group.isEmpty())
        return QString::fromUtf8(chinese ? r.chinese : r.english).arg(access.group);
    // The mode is padded to four octal digits, so 0600 keeps its leading zero.
    return QString::fromUtf8(chinese ? ownedChinese : ownedEnglish)
        .arg(access.owner, access.group, QStringLiteral("%1").arg(access.mode & 07777, 4, 8, QLatin1Char('0')));
}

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
    // A non-blocking flock reports a lock held elsewhere as EWOULDBLOCK, hence its place beside
    // EBUSY.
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

QString describe(int port, const QString &path, PortOpenFailure failure, bool chinese, const FileAccess &access)
{
    const Reason &r = reasonOf(failure);
    const QString reason = failure == PortOpenFailure::PermissionDenied
                             ? permissionReason(r, chinese, access)
                             : QString::fromUtf8(chinese ? r.chinese : r.english);
    const QString file = path.isEmpty() ? QStringLiteral("-") : path;
    // File and reason go in with one call, so a path that itself contains %3 is not filled in.
    return QStringLiteral("COM%1 (%2): %3").arg(port).arg(file, reason);
}

FileAccess fileAccess(const QString &path)
{
    struct stat st {};
    // stat follows links, so a linked device name is described by its target.
    if (path.isEmpty() || ::stat(path.toLocal8Bit().constData(), &st) != 0)
        return {};
    // Both lookups return storage the library may reuse, so the names are copied out below. An id
    // without an entry is shown as its number.
    const passwd *u = ::getpwuid(st.st_uid);
    const group *g = ::getgrgid(st.st_gid);
    return {true, u ? QString::fromLocal8Bit(u->pw_name) : QString::number(st.st_uid),
            g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid), unsigned(st.st_mode) & 07777u};
}

bool tellsMore(PortOpenFailure a, PortOpenFailure b)
{
    // Strict, so two failures of one kind never beat each other; Busy (5) beats NoSuchFile (2).
    return reasonOf(a).rank > reasonOf(b).rank;
}

} // namespace PortOpenFailures
