/*
 * Opens a help file beside the program by running a command with the file's path as last argument.
 * of() prefers an opener found from the widget and otherwise shares one for the application.
 * open() returns once the process is launched, so the outcome arrives later in a signal handler,
 * and a failure ends in warn().
 */
#include "HelpOpener.h"

#include "NearestOwned.h"
#include "WarningBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

HelpOpener::HelpOpener(QStringList command, QObject *parent) : QObject(parent), m_command(std::move(command)) {}

HelpOpener &HelpOpener::of(QWidget *widget)
{
    if (auto *own = nearestOwned<HelpOpener>(widget))
        return *own;
    // Ends with the application; a viewer the opener started lives on.
    static QPointer<HelpOpener> program;
    // The pointer turns null when the application deletes the opener, so a later application gets
    // a new one.
    if (!program)
        program = new HelpOpener({QStringLiteral("xdg-open")}, qApp);
    return *program;
}

void HelpOpener::open(QWidget *parent, const char *fileName, bool chinese)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(fileName));
    if (!QFileInfo(path).isFile() || m_command.isEmpty()) {
        warn(parent, path, chinese);
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(m_command.first());
    // With the command {"xdg-open"}, mid(1) is empty and the path is the only argument.
    process->setArguments(m_command.mid(1) << path);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QWidget> asker(parent);
    connect(process, &QProcess::finished, this, [=](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            warn(asker, path, chinese);
    });
    connect(process, &QProcess::errorOccurred, this, [=](QProcess::ProcessError error) {
        // A process that never started emits no finished(), so this handler must delete it and
        // warn itself; handling other errors here would warn twice.
        if (error != QProcess::FailedToStart)
            return; // a crash or a kill also ends in finished()
        process->deleteLater();
        warn(asker, path, chinese);
    });
    process->start();
}

void HelpOpener::warn(QWidget *parent, const QString &path, bool chinese) const
{
    // The About box may have closed while its opener ran.
    if (!parent)
        parent = QApplication::activeWindow();
    showWarning(parent, chinese ? QStringLiteral("帮助") : QStringLiteral("Help"),
                (chinese ? QStringLiteral("无法打开帮助文件 %1") : QStringLiteral("Cannot open the help file %1"))
                    .arg(path));
}
