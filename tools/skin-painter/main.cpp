// voxdesk-skin-painter <list> <resources-dir>
// Draws every picture of the list into the resources folder (the path of a
// picture is its resource path without the leading ":/") and prints the
// <file> lines for the resource collection.
#include "SkinLook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

// Takes the list one line at a time: parse, check the path, paint, save, then print the entry. A
// line that fails is reported on stderr with its number and counted, and the loop goes on, so one
// run shows all the bad lines. The exit code is 2 for wrong arguments, 1 for an unreadable list or
// any failed line, else 0.
int main(int argc, char **argv)
{
    // Built before the count is checked: Qt takes its own options, such as -platform, out of argc
    // and argv.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: voxdesk-skin-painter <list> <resources-dir>\n";
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream(stderr) << "cannot read " << list.fileName() << ": " << list.errorString() << "\n";
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[2]));
    QTextStream out(stdout);
    int failures = 0;
    int lineNo = 0;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine());
        ++lineNo;
        SkinPicture pic;
        if (!parseSkinLine(line, pic)) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && !t.startsWith(QLatin1Char('#'))) {
                QTextStream(stderr) << "line " << lineNo << ": malformed\n";
                ++failures;
            }
            continue;
        }
        QString rel = pic.path;
        if (rel.startsWith(QLatin1String(":/")))
            rel = rel.mid(2);
        // An absolute path has to be refused here because filePath() would return it unchanged,
        // without root. The test for ".." matches anywhere, so a name like "a..b.png" is refused
        // too.
        if (rel.contains(QLatin1String("..")) || QDir::isAbsolutePath(rel)) {
            QTextStream(stderr) << "line " << lineNo << ": path outside the resources\n";
            ++failures;
            continue;
        }
        const QImage image = paintSkin(pic);
        const QString file = root.filePath(rel);
        if (image.isNull() || !QDir().mkpath(QFileInfo(file).path()) || !image.save(file, "PNG")) {
            QTextStream(stderr) << "line " << lineNo << ": cannot draw " << file << "\n";
            ++failures;
            continue;
        }
        out << "        <file>" << rel << "</file>\n";
    }
    return failures ? 1 : 0;
}
