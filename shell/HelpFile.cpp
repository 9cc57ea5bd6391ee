/*
 * Hands the help file's local URL to a replaceable opener and warns with the full path when that
 * fails.
 */
#include "HelpFile.h"

#include "WarningBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
HelpUrlOpener &urlOpener()
{
    static HelpUrlOpener opener;
    return opener;
}

bool openUrl(const QUrl &url)
{
    // An empty opener, the initial state, means the desktop's handler, so setting an empty one
    // restores it.
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}
}

void setHelpUrlOpener(HelpUrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void openHelpFile(QWidget *parent, const char *fileName, bool chinese)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(fileName));
    // A missing file is never passed to the opener.
    if (QFileInfo::exists(path) && openUrl(QUrl::fromLocalFile(path)))
        return;
    showWarning(parent, chinese ? QStringLiteral("帮助") : QStringLiteral("Help"),
                (chinese ? QStringLiteral("无法打开帮助文件 %1") : QStringLiteral("Cannot open the help file %1")).arg(path));
}
