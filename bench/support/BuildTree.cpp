/*
 * Climbs from the executable's folder to resolve build-relative paths, which needs a
 * QCoreApplication to exist.
 */
#include "BuildTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString inBuildTree(const char *relative)
{
    const QString file = QString::fromLocal8Bit(relative);
    for (QDir dir(QCoreApplication::applicationDirPath());; ) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt"))))
            return dir.filePath(file);
        // cdUp() fails at the root, which ends the search.
        if (!dir.cdUp())
            return file;
    }
}
