#include "HelpOpener.h"

#include "WarningBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

HelpOpener::HelpOpener(QStringList command, QObject *parent) : QObject(parent), m_command(std::move(command)) {}

HelpOpener::~HelpOpener()
{
    // Qt's own end of a running process warns on the terminal; the viewer the
    // command may have started is not its child and lives on.
    for (QProcess *process : findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (process->state() == QProcess::NotRunning)
            continue; // ended already, only not deleted yet
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        ended(process);
    }
}

void HelpOpener::ended(QProcess *process)
{
    process->deleteLater();
    QApplication::restoreOverrideCursor();
}

void HelpOpener::open(QWidget *parent, const char *fileName, bool chinese)
{
    // One open at a time: a second click while the opener runs (or its
    // warning shows) would start another viewer and stack a second warning.
    if (m_busy)
        return;
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(fileName));
    if (!QFileInfo(path).isFile() || m_command.isEmpty()) {
        m_busy = true;
        warn(parent, path, chinese);
        m_busy = false;
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(m_command.first());
    process->setArguments(m_command.mid(1) << path);
    process->setStandardInputFile(QProcess::nullDevice());
    // The desktop's opener reports each browser it does not find: noise on
    // the terminal, when its failure is told in a warning anyway.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QWidget> asker(parent);
    // The open ends once its warning, if any, has been answered.
    const auto finish = [=](bool failed) {
        ended(process);
        if (failed)
            warn(asker, path, chinese);
        m_busy = false;
    };
    connect(process, &QProcess::finished, this, [=](int exitCode, QProcess::ExitStatus status) {
        finish(status != QProcess::NormalExit || exitCode != 0);
    });
    connect(process, &QProcess::errorOccurred, this, [=](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash or a kill also ends in finished()
        finish(true);
    });
    m_busy = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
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
