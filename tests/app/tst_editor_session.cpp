#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "LabelTables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The editor's own executable on the emulated unit under an X server of its
// own: the user connects with a click, then the editor is ended from
// outside, by a signal, by its window destroyed or by losing the X server. The unit must hear the
// disconnect request every time, and last.
class TestEditorSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (m_xdotool.isEmpty() || m_xvfb.isEmpty())
            QSKIP("xdotool or Xvfb is not installed");
        QVERIFY(!qEnvironmentVariableIsEmpty("VOXDESK_UNIT"));
        QVERIFY(!qEnvironmentVariableIsEmpty("VOXDESK_EDITOR"));
        // Where the connect button lies in the window, from the window itself.
        Q_INIT_RESOURCE(voxdesk);
        qputenv("VOXDESK_PORTS", "");
        appObject = new CHALDENQ;
        LabelTables::ensureBuilt();
        CMainWindow window;
        auto *button = window.findChild<CWidgetDevice *>()->form()->formtoolbutton->findChild<QPushButton *>(
            QStringLiteral("btnConnect"));
        QVERIFY(button);
        m_connectAt = button->mapTo(&window, button->rect().center());
    }

    void endingFromOutsideDisconnectsTheUnit_data()
    {
        QTest::addColumn<int>("signal"); // 0: the X server goes; -1: the window is destroyed
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGTERM") << SIGTERM << 0;
        QTest::newRow("SIGINT") << SIGINT << 0;
        QTest::newRow("SIGHUP") << SIGHUP << 0;
        // Qt's own exit status once its display is gone.
        QTest::newRow("X server lost") << 0 << 1;
        // Destroyed by another client, as xdotool windowclose or xkill -id do.
        QTest::newRow("window destroyed") << -1 << 0;
    }

    void endingFromOutsideDisconnectsTheUnit()
    {
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QProcess xserver;
        QVERIFY(startX(xserver));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath(QStringLiteral("unit"));
        QProcess unit;
        // A slow unit: the quick volumes' writes are answered in 120 ms.
        unit.start(qEnvironmentVariable("VOXDESK_UNIT"),
                   {QStringLiteral("--verbose"), QStringLiteral("--link"), link, QStringLiteral("--fault"),
                    QStringLiteral("late-reply:0x40"), QStringLiteral("--fault"), QStringLiteral("late-reply:0x70"),
                    QStringLiteral("--reply-delay"), QStringLiteral("120")});
        QVERIFY(unit.waitForReadyRead(10000)); // the first line: the line is open

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VOXDESK_PORTS"), QStringLiteral("1=") + link);
        QProcess editor;
        const QString window = startEditor(editor, env);
        QVERIFY(!window.isEmpty());
        // Clicked again until the connect starts: the window may still be
        // on its way to the screen. A click during the connect is ignored.
        QByteArray log;
        const auto unitHeard = [&](const char *what) {
            log += unit.readAllStandardError();
            return log.contains(what);
        };
        const auto timesHeard = [&](const char *what) {
            log += unit.readAllStandardError();
            return log.count(what);
        };
        for (int i = 0; i < 10 && !unitHeard("request"); ++i) {
            run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                 QString::number(m_connectAt.x()), QString::number(m_connectAt.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
            [[maybe_unused]] const bool started = QTest::qWaitFor([&] { return unitHeard("request"); }, 2000);
        }
        // No hot key is taken before the connect has ended, however far its
        // reads have gone: one is pressed until the unit hears its write,
        // which tells that the editor is online and its connect over.
        const qsizetype writesBefore = timesHeard("request 70");
        QElapsedTimer connecting;
        connecting.start();
        bool taken = false;
        while (!taken && connecting.elapsed() < 60000) {
            run({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            taken = QTest::qWaitFor([&] { return timesHeard("request 70") > writesBefore; }, 1000);
        }
        QVERIFY2(taken, "the editor took no hot key");
        // Hot keys pressed faster than the unit answers leave a backlog.
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("10")};
        for (int i = 0; i < 10; ++i)
            keys << QStringLiteral("ctrl+a") << QStringLiteral("ctrl+s") << QStringLiteral("ctrl+d");
        const qsizetype musicBefore = timesHeard("request 70");
        const qsizetype micBefore = timesHeard("request 40");
        run(keys);
        QVERIFY(QTest::qWaitFor(
            [&] { return timesHeard("request 70") > musicBefore && timesHeard("request 40") > micBefore; }, 5000));

        if (signal > 0)
            QCOMPARE(::kill(pid_t(editor.processId()), signal), 0);
        else if (signal < 0)
            run({QStringLiteral("windowclose"), window});
        else
            xserver.terminate();
        QVERIFY(editor.waitForFinished(20000));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), exitCode);
        QVERIFY(QTest::qWaitFor([&] { return unitHeard("request 03"); }, 5000));
        for (QProcess *p : {&unit, &xserver}) {
            p->terminate();
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(10000));
        }
        log += unit.readAllStandardError();
        const qsizetype last = log.lastIndexOf(" request ");
        QVERIFY2(log.mid(last, 11) == " request 03", log.mid(last, 40).constData());
        QCOMPARE(log.count(" request 03"), 1);
    }

    // Under a locale whose codeset is not UTF-8 the window manager still
    // reads the title: the old WM_NAME property holds it in a form that
    // decodes to the title, not UTF-8 bytes passed off as Latin-1.
    void titleReachesTheWindowManagerUnderLangC()
    {
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xprop.isEmpty())
            QSKIP("xprop is not installed");
        QProcess xserver;
        QVERIFY(startX(xserver));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        env.insert(QStringLiteral("VOXDESK_PORTS"), QString());
        QProcess editor;
        const QString window = startEditor(editor, env);
        QVERIFY(!window.isEmpty());
        // Read back in a UTF-8 locale, which decodes what the property holds.
        const QString property = run(xprop, {QStringLiteral("-id"), window, QStringLiteral("WM_NAME")},
                                     {{QStringLiteral("LANG"), QStringLiteral("C.UTF-8")}});
        QCOMPARE(property.section(QLatin1Char('"'), 1, -2), Title);
        editor.terminate();
        QVERIFY(editor.waitForFinished(20000));
        xserver.terminate();
        QVERIFY(xserver.waitForFinished(10000));
    }

private:
    static inline const QString Title = QStringLiteral("4通道专业级卡拉OK处理器");

    // An X server of the test's own; m_display names it.
    bool startX(QProcess &xserver)
    {
        xserver.start(m_xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        if (!QTest::qWaitFor([&] { return xserver.canReadLine(); }, 20000))
            return false;
        m_display = QLatin1Char(':') + QString::fromLatin1(xserver.readLine().trimmed());
        return true;
    }

    // The editor on that server; its main window's id once it shows, or
    // nothing.
    QString startEditor(QProcess &editor, QProcessEnvironment env)
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        editor.setProcessEnvironment(env);
        editor.start(qEnvironmentVariable("VOXDESK_EDITOR"), {});
        if (!editor.waitForStarted())
            return {};
        return run({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), Title})
            .section(QLatin1Char('\n'), 0, 0);
    }

    QString run(const QStringList &args) { return run(m_xdotool, args); }

    QString run(const QString &program, const QStringList &args, const QList<QPair<QString, QString>> &extra = {})
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        for (const auto &[name, value] : extra)
            env.insert(name, value);
        tool.setProcessEnvironment(env);
        tool.start(program, args);
        if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    QString m_xdotool;
    QString m_xvfb;
    QString m_display;
    QPoint m_connectAt;
};

QTEST_MAIN(TestEditorSession)
#include "tst_editor_session.moc"
