#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {
// Whether the process catches `signal` (its SigCgt mask in /proc).
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The process of the group `group` whose command is `name`; 0 when none.
qint64 memberNamed(qint64 group, const QByteArray &name)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid pgrp ...
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (open > 0 && rest.size() > 2 && line.mid(open + 1, close - open - 1) == name
            && rest[2].toLongLong() == group)
            return entry.toLongLong();
    }
    return 0;
}

// Whatever a test's outcome, nothing of the process group it started
// outlives it.
struct GroupReaper {
    qint64 group;
    ~GroupReaper() { ::kill(-pid_t(group), SIGKILL); }
};

QProcessEnvironment baseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    // No real ports on a test machine.
    env.insert(QStringLiteral("VOXDESK_PORTS"), QString());
    return env;
}
} // namespace

// The editor's own executable, as a user starts and ends it.
class TestEditorProcess : public QObject
{
    Q_OBJECT
private slots:
    // The editor and the source tree come from the test's environment, so
    // that this file compiles alike in every clone.
    void initTestCase()
    {
        QVERIFY(!qEnvironmentVariableIsEmpty("VOXDESK_EDITOR"));
        QVERIFY(!qEnvironmentVariableIsEmpty("VOXDESK_SOURCE_DIR"));
    }

    // Without a display the editor says which one in one line and exits 1,
    // instead of Qt's abort with a core dump.
    void noDisplayIsOneLine_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("named");
        QTest::newRow("nothing set") << QString() << QString() << "neither DISPLAY nor WAYLAND_DISPLAY";
        QTest::newRow("no X server there") << ":4711" << QString() << "DISPLAY=:4711";
        QTest::newRow("X11 asked for, none set") << QString() << "xcb" << "QT_QPA_PLATFORM=xcb";
    }

    void noDisplayIsOneLine()
    {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(QString, named);
        QProcessEnvironment env = baseEnvironment();
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(qEnvironmentVariable("VOXDESK_EDITOR"), {});
        QVERIFY(editor.waitForFinished(30000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError()).trimmed();
        QCOMPARE(err.count(QLatin1Char('\n')), 0);
        QVERIFY2(err.startsWith(QStringLiteral("voxdesk: ")) && err.contains(named), qPrintable(err));
    }

    // The program's own options answer on one line and end it without
    // needing a display (none is set here).
    void optionsAnswerWithoutAWindow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("answer");
        QTest::newRow("version") << "--version" << "voxdesk 1.3 (build 2014-07-30)";
        QTest::newRow("help") << "--help" << "Usage: voxdesk [--help | --version]";
    }

    void optionsAnswerWithoutAWindow()
    {
        QFETCH(QString, option);
        QFETCH(QString, answer);
        QProcess editor;
        editor.setProcessEnvironment(baseEnvironment());
        editor.start(qEnvironmentVariable("VOXDESK_EDITOR"), {option});
        QVERIFY(editor.waitForFinished(30000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
        QCOMPARE(out.count(QLatin1Char('\n')), 1);
        QVERIFY2(out.startsWith(answer), qPrintable(out));
        QCOMPARE(editor.readAllStandardError(), QByteArray());
    }

    // Every other option is answered before any window too: -h as --help, an
    // unknown option or a stray argument with the usage on standard error
    // and status 2, an
    // answer that cannot be written as a failure. Qt's own options still
    // reach Qt, which finds no display here.
    void otherOptionsEndWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("stdoutFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString usage = QStringLiteral("Usage: voxdesk [--help | --version]");
        QTest::newRow("-h") << QStringList{"-h"} << QString() << 0 << usage << QString();
        QTest::newRow("unknown long") << QStringList{"--bogus"} << QString() << 2 << QString()
                                      << "voxdesk: unknown option '--bogus'\n" + usage;
        QTest::newRow("unknown short") << QStringList{"-x"} << QString() << 2 << QString()
                                       << "voxdesk: unknown option '-x'\n" + usage;
        QTest::newRow("unknown after a Qt option") << QStringList{"-style", "fusion", "--nope"} << QString() << 2
                                                   << QString() << "voxdesk: unknown option '--nope'";
        QTest::newRow("stray argument") << QStringList{"foo"} << QString() << 2 << QString()
                                        << "voxdesk: unexpected argument 'foo'\n" + usage;
        QTest::newRow("stray argument after a Qt option's value")
            << QStringList{"-style", "fusion", "Orvanel.html"} << QString() << 2 << QString()
            << "voxdesk: unexpected argument 'Orvanel.html'\n" + usage;
        QTest::newRow("a lone dash") << QStringList{"-"} << QString() << 2 << QString()
                                     << "voxdesk: unexpected argument '-'";
        QTest::newRow("version onto a full disk") << QStringList{"--version"} << "/dev/full" << 1 << QString()
                                                  << "voxdesk: cannot write to standard output";
        QTest::newRow("help onto a full disk") << QStringList{"-h"} << "/dev/full" << 1 << QString()
                                               << "voxdesk: cannot write to standard output";
        QTest::newRow("Qt's option goes to Qt") << QStringList{"-style", "fusion"} << QString() << 1 << QString()
                                                << "voxdesk: no display to open";
        QTest::newRow("Qt's option with =") << QStringList{"--stylesheet=x.qss", "-reverse"} << QString() << 1
                                            << QString() << "voxdesk: no display to open";
    }

    void otherOptionsEndWithoutAWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, stdoutFile);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess editor;
        editor.setProcessEnvironment(baseEnvironment());
        if (!stdoutFile.isEmpty())
            editor.setStandardOutputFile(stdoutFile);
        editor.start(qEnvironmentVariable("VOXDESK_EDITOR"), args);
        QVERIFY(editor.waitForFinished(30000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), exitCode);
        const QString gotOut = QString::fromLocal8Bit(editor.readAllStandardOutput());
        const QString gotErr = QString::fromLocal8Bit(editor.readAllStandardError());
        QVERIFY2(out.isEmpty() ? gotOut.isEmpty() : gotOut.startsWith(out), qPrintable(gotOut));
        QVERIFY2(err.isEmpty() ? gotErr.isEmpty() : gotErr.startsWith(err), qPrintable(gotErr));
    }

    // A closed terminal, Ctrl+C, a plain kill of the script or of `make run`
    // (what an IDE's stop button sends) end the run cleanly: the editor, the
    // emulated unit and the script that joined them, leaving no temporary
    // folder or link behind.
    void signalEndsTheRunCleanly_data()
    {
        QTest::addColumn<bool>("underMake");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("wholeGroup");
        QTest::newRow("closed terminal") << false << SIGHUP << true;
        QTest::newRow("Ctrl+C") << false << SIGINT << true;
        QTest::newRow("kill of the script") << false << SIGTERM << false;
        QTest::newRow("kill of make") << true << SIGTERM << false;
    }

    void signalEndsTheRunCleanly()
    {
        QFETCH(bool, underMake);
        QFETCH(int, signal);
        QFETCH(bool, wholeGroup);
        QTemporaryDir temporary, runtime, makeDir;
        QVERIFY(temporary.isValid() && runtime.isValid() && makeDir.isValid());
        QProcessEnvironment env = baseEnvironment();
        env.remove(QStringLiteral("VOXDESK_PORTS"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), temporary.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess run;
        run.setProcessEnvironment(env);
        // A session of its own, as a terminal gives it.
        run.setChildProcessModifier([] { ::setsid(); });
        const QString build = QFileInfo(qEnvironmentVariable("VOXDESK_EDITOR")).dir().absoluteFilePath(QStringLiteral(".."));
        const QString script = qEnvironmentVariable("VOXDESK_SOURCE_DIR") + QStringLiteral("/scripts/run-with-unit");
        if (underMake) {
            // The script as the Makefile's run target starts it.
            QFile makefile(makeDir.filePath(QStringLiteral("Makefile")));
            QVERIFY(makefile.open(QIODevice::WriteOnly));
            makefile.write(QStringLiteral("run:\n\tsh '%1' '%2'\n").arg(script, build).toLocal8Bit());
            makefile.close();
            run.start(QStringLiteral("make"), {QStringLiteral("-s"), QStringLiteral("-C"), makeDir.path(), QStringLiteral("run")});
        } else {
            run.start(QStringLiteral("sh"), {script, build});
        }
        QVERIFY(run.waitForStarted());
        const qint64 group = run.processId();
        const GroupReaper reaper{group};
        qint64 editor = 0;
        QVERIFY(QTest::qWaitFor([&] {
            editor = memberNamed(group, "voxdesk");
            return editor && catches(editor, signal);
        }, 30000));
        QCOMPARE(::kill(wholeGroup ? -pid_t(group) : pid_t(group), signal), 0);
        QVERIFY(run.waitForFinished(30000));
        if (!underMake) {
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), 0);
        }
        QCOMPARE(memberNamed(group, "voxdesk"), 0);
        QCOMPARE(memberNamed(group, "voxdesk-unit"), 0);
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    }

    // A signal ends the editor as closing its window does: a normal exit
    // with the threads stopped, not death by the signal.
    void signalEndsTheEditor_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalEndsTheEditor()
    {
        QFETCH(int, signal);
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(qEnvironmentVariable("VOXDESK_EDITOR"), {});
        QVERIFY(editor.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return catches(editor.processId(), signal); }, 30000));
        QCOMPARE(::kill(pid_t(editor.processId()), signal), 0);
        QVERIFY(editor.waitForFinished(30000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEditorProcess)
#include "tst_editor_process.moc"
