#include "OnlineUnit.h"

#include "CMainWindow.h"
#include "HelpOpener.h"
#include "LabelTables.h"
#include "StartUp.h"
#include "WarningObserver.h"
#include "WindowContext.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

// Every Help button of the editor opens a manual that was built beside the
// program (this test runs from the program's folder), and the manual's
// pictures lie beside it.
class TestHelpFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_unit.start(false));
        LabelTables::ensureBuilt();
        m_window = std::make_unique<CMainWindow>();
        // A warning that comes after About has closed goes over the window
        // that is active then: this one, whose observer sees it.
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_window.get());
        startUp(*m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_unit.stop();
    }

    void init()
    {
        m_warnings.clear();
    }

    void helpButtonOpensAShippedFile_data() { helpButtons({}); }

    void helpButtonOpensAShippedFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString noted = dir.filePath(QStringLiteral("opened"));
        // Notes the path it is given, as the window's own opener.
        HelpOpener recorder(
            {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$0\" >>'%1'").arg(noted)},
            m_window.get());
        WindowContext::of(m_window.get()).standIn(&recorder);
        QVERIFY(clickHelp());
        QFile opened(noted);
        QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() > 0, 10000);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const QStringList paths = QString::fromLocal8Bit(opened.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(paths.size(), 1);
        const QFileInfo shown(paths.first());
        QFETCH(QString, file);
        QCOMPARE(shown.fileName(), file);
        QCOMPARE(shown.absolutePath(), QCoreApplication::applicationDirPath());
        QVERIFY2(shown.isFile() && shown.size() > 0, qPrintable(shown.filePath()));
        QCOMPARE(m_warnings, QStringList());
    }

    // An opener that fails once started (as the desktop's does where no
    // program shows the file) or that cannot start at all: the user is told
    // which file could not be opened.
    void failedOpenerWarns_data()
    {
        helpButtons({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exit 3")});
        QTest::newRow("tool bar 帮助, no opener installed")
            << "formtoolbutton" << "btnabout" << "" << "Orvanel.html" << QStringList{QStringLiteral("/nonexistent/opener")};
    }

    void failedOpenerWarns()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, file);
        HelpOpener failing(command, m_window.get());
        WindowContext::of(m_window.get()).standIn(&failing);
        QVERIFY(clickHelp());
        QTRY_COMPARE_WITH_TIMEOUT(m_warnings.size(), 1, 10000);
        QVERIFY2(m_warnings.first().endsWith(QDir(QCoreApplication::applicationDirPath()).filePath(file)),
                 qPrintable(m_warnings.first()));
    }

    // A second click while the opener still runs starts no second opener
    // and, when the first fails, brings one warning, not two.
    void secondClickWhileOpeningIsIgnored_data() { helpButtons({}); }

    void secondClickWhileOpeningIsIgnored()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString noted = dir.filePath(QStringLiteral("opened")), release = dir.filePath(QStringLiteral("release"));
        // Notes its start, then fails once released.
        HelpOpener slow({QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("echo \"$0\" >>'%1'; while [ ! -e '%2' ]; do sleep 0.02; done; exit 3")
                             .arg(noted, release)},
                        m_window.get());
        WindowContext::of(m_window.get()).standIn(&slow);
        QVERIFY(clickHelp());
        QFile opened(noted);
        QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() > 0, 10000);
        QVERIFY(clickHelp());
        QVERIFY(QFile(release).open(QIODevice::WriteOnly));
        // Every opener started has ended, and its warning been answered.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor() && !m_warnings.isEmpty(), 10000);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll().count('\n'), 1);
        QCOMPARE(m_warnings.size(), 1);
        QFETCH(QString, file);
        QVERIFY2(m_warnings.first().endsWith(file), qPrintable(m_warnings.first()));
        // Once it has ended, the next click opens again.
        QVERIFY(clickHelp());
        QTRY_COMPARE_WITH_TIMEOUT(m_warnings.size(), 2, 10000);
    }

    // While the opener runs the program shows it is busy, what the opener
    // prints stays off the terminal, and an opener still running when its
    // owner ends is ended quietly.
    void openerRunsQuietlyWithABusyCursor()
    {
        QTemporaryFile terminal;
        QVERIFY(terminal.open());
        const QString started = QDir(QDir::tempPath()).filePath(QStringLiteral("voxdesk-opener-%1").arg(QCoreApplication::applicationPid()));
        QFile::remove(started);
        {
            // The terminal is the file meanwhile: the opener inherits it.
            std::fflush(stdout);
            std::fflush(stderr);
            const int savedOut = ::dup(1), savedErr = ::dup(2);
            ::dup2(terminal.handle(), 1);
            ::dup2(terminal.handle(), 2);
            auto opener = std::make_unique<HelpOpener>(
                QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("echo x-www-browser: not found; echo noise >&2; : >'%1'; exec sleep 30")
                                .arg(started)},
                m_window.get());
            opener->open(m_window.get(), "Orvanel.html", true);
            const bool ran = QTest::qWaitFor([&] { return QFile::exists(started); }, 10000);
            const QCursor *busy = QApplication::overrideCursor();
            const Qt::CursorShape shape = busy ? busy->shape() : Qt::ArrowCursor;
            QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess")));
            opener.reset();
            QCoreApplication::processEvents();
            ::dup2(savedOut, 1);
            ::dup2(savedErr, 2);
            ::close(savedOut);
            ::close(savedErr);
            QVERIFY(ran);
            QCOMPARE(shape, Qt::BusyCursor);
        }
        QFile::remove(started);
        QVERIFY(!QApplication::overrideCursor());
        terminal.seek(0);
        QCOMPARE(terminal.readAll(), QByteArray());
    }

    // A browser shows the HTML manual with its pictures only when every one of
    // them was copied beside it.
    void htmlManualFindsItsPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Orvanel") << "Orvanel.html";
        QTest::newRow("UserManual") << "UserManual.html";
    }

    void htmlManualFindsItsPictures()
    {
        QFETCH(QString, file);
        QFile html(QCoreApplication::applicationDirPath() + QLatin1Char('/') + file);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        QVERIFY(text.contains(QStringLiteral("用户手册")));
        const QRegularExpression source(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
        int pictures = 0;
        for (auto it = source.globalMatch(text); it.hasNext(); ++pictures) {
            const QString path = it.next().captured(1);
            QVERIFY2(QFileInfo(QFileInfo(html).dir(), path).isFile(), qPrintable(path));
        }
        QVERIFY(pictures > 0);
    }

    void pdfManualIsAPdf()
    {
        QFile pdf(QCoreApplication::applicationDirPath() + QStringLiteral("/Dunmerel.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QVERIFY(pdf.size() > 10000);
    }

    // The desktop's own opener, as a user's click reaches it: Qt hands the
    // file to xdg-open, which passes it to the browser named in BROWSER (here
    // a script that notes what it was given). No display and no mailcap
    // entries, so that nothing on this machine opens a real viewer.
    void desktopOpenerReceivesTheManual()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString noted = dir.filePath(QStringLiteral("opened"));
        QFile browser(dir.filePath(QStringLiteral("browser")));
        QVERIFY(browser.open(QIODevice::WriteOnly));
        browser.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >>'%1'\n").arg(noted).toUtf8());
        browser.close();
        browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile mailcap(dir.filePath(QStringLiteral("mailcap")));
        QVERIFY(mailcap.open(QIODevice::WriteOnly));
        mailcap.close();

        const EnvironmentOverride environment({
            {"BROWSER", browser.fileName().toLocal8Bit()},
            {"MAILCAPS", mailcap.fileName().toLocal8Bit()},
            {"DISPLAY", {}},
            {"WAYLAND_DISPLAY", {}},
            {"XDG_CURRENT_DESKTOP", {}},
            {"DESKTOP_SESSION", {}},
            {"KDE_FULL_SESSION", {}},
            {"GNOME_DESKTOP_SESSION_ID", {}},
        });
        QPushButton *help = findButton(m_window.get(), QStringLiteral("formtoolbutton"), QStringLiteral("btnabout"));
        QVERIFY(help);
        help->click();
        QFile opened(noted);
        QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() > 0, 30000);
        QCOMPARE(m_warnings, QStringList());
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const QUrl url = QUrl::fromUserInput(QString::fromLocal8Bit(opened.readAll()).trimmed());
        QCOMPARE(QFileInfo(url.toLocalFile()).absoluteFilePath(),
                 QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Orvanel.html")));
    }

private:
    // Sets (or, given no value, unsets) variables for one test and puts
    // back what was there.
    class EnvironmentOverride
    {
    public:
        struct Entry {
            const char *name;
            QByteArray value;
        };
        explicit EnvironmentOverride(std::initializer_list<Entry> entries)
        {
            for (const Entry &e : entries) {
                m_saved.push_back({e.name, qgetenv(e.name), qEnvironmentVariableIsSet(e.name)});
                if (e.value.isNull())
                    qunsetenv(e.name);
                else
                    qputenv(e.name, e.value);
            }
        }
        ~EnvironmentOverride()
        {
            for (const Saved &s : m_saved) {
                if (s.wasSet)
                    qputenv(s.name, s.value);
                else
                    qunsetenv(s.name);
            }
        }

    private:
        struct Saved {
            const char *name;
            QByteArray value;
            bool wasSet;
        };
        std::vector<Saved> m_saved;
    };

    // Every Help button: the tool bars' own and About's, opened from either;
    // with a command, each row has it as its opener.
    static void helpButtons(const QStringList &command)
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("aboutButton");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("tool bar 帮助") << "formtoolbutton" << "btnabout" << "" << "Orvanel.html" << command;
        QTest::newRow("older tool bar Help") << "widgetButtons" << "btnHelp" << "" << "UserManual.html" << command;
        QTest::newRow("About from the tool bar")
            << "formtoolbutton" << "btnlanguage" << "btn_help" << "Dunmerel.pdf" << command;
        QTest::newRow("About from the older tool bar")
            << "widgetButtons" << "btnAbout" << "btn_help" << "Dunmerel.pdf" << command;
    }

    // Clicks the row's Help button; for About, its help button, then About closes.
    bool clickHelp()
    {
        QFETCH(QString, bar);
        QFETCH(QString, button);
        QFETCH(QString, aboutButton);
        QPushButton *b = findButton(m_window.get(), bar, button);
        if (!b)
            return false;
        if (aboutButton.isEmpty()) {
            b->click();
            return true;
        }
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!about)
                return;
            auto *help = about->findChild<QPushButton *>(aboutButton);
            if (help && help->isVisible()) {
                QTest::mouseClick(help, Qt::LeftButton);
                clicked = true;
            }
            about->reject();
        });
        b->click();
        return clicked;
    }

    static QPushButton *findButton(QWidget *root, const QString &bar, const QString &button)
    {
        QWidget *parent = root->findChild<QWidget *>(bar);
        return parent ? parent->findChild<QPushButton *>(button) : nullptr;
    }

    OnlineUnit m_unit;
    std::unique_ptr<CMainWindow> m_window;
    QStringList m_warnings;
};

QTEST_MAIN(TestHelpFiles)
#include "tst_help_files.moc"
