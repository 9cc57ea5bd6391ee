/*
 * Runs the whole editor against an emulated unit and drives it by clicking its real buttons.
 * start() prepares the port setting, builds the application object and window, then connects and
 * waits until the device is online. Clicks and waits go through the event loop on the calling
 * thread, so the editor keeps working meanwhile. The click methods need the window that start()
 * builds.
 */
#include "EditorSession.h"

#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "FormChTool.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "StartUp.h"
#include "WarningObserver.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int ConnectMs = 20000;
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    // A precise timer, because Qt's default coarse one may be off by about 5%, or 3 s in a minute.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString argumentAfter(const QStringList &arguments, const QString &option)
{
    const int at = arguments.indexOf(option);
    // An option given as the last argument has no value and yields an empty string, just like a
    // missing one.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

QString choosePlatform()
{
    // A platform already set is kept. This must run before the QApplication is constructed, which
    // reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

EditorSession::EditorSession() = default;

EditorSession::~EditorSession()
{
    // The window goes before the link stops. m_unit is destroyed after this body, so an own unit
    // is still there during stopLink().
    m_window.reset();
    if (appObject)
        appObject->stopLink();
}

CWidgetDevice *EditorSession::panel() const
{
    return m_window ? m_window->form()->widget : nullptr;
}

bool EditorSession::clickChannel(const char *objectName)
{
    return click(panel()->form()->formchtool, objectName);
}

bool EditorSession::clickTool(const char *objectName)
{
    return click(panel()->form()->formtoolbutton, objectName);
}

bool EditorSession::click(QObject *within, const char *objectName)
{
    auto *button = within->findChild<QAbstractButton *>(QString::fromLatin1(objectName));
    if (!button)
        return false;
    // A flow runs inside the click; queued, so that the loop sees it end.
    QTimer::singleShot(0, button, [button] { button->click(); });
    // Delivers the queued click; the 50 ms after it let follow-up events run. True means the
    // button was found, not that its flow succeeded.
    QCoreApplication::processEvents();
    runEventLoopFor(50);
    return true;
}

bool EditorSession::startOrSay(const char *program, const QString &unitLink)
{
    const QString error = start(unitLink);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
    return error.isEmpty();
}

QString EditorSession::start(const QString &unitLink)
{
    Q_INIT_RESOURCE(voxdesk);
    QLocale::setDefault(QLocale::c());
    QString link = unitLink;
    // Without a link the session starts its own unit, and a failure there returns before appObject
    // is created.
    if (link.isEmpty()) {
        m_unit = std::make_unique<UnitProcess>();
        if (const QString error = m_unit->start(); !error.isEmpty())
            return error;
        link = m_unit->link();
    }
    qputenv("VOXDESK_PORTS", QByteArray("1=") + link.toLocal8Bit());

    appObject = new CHALDENQ;
    LabelTables::ensureBuilt();
    m_window = std::make_unique<CMainWindow>(nullptr, programStyleSheet());
    new WarningObserver(
        [](QMessageBox *box) {
            std::fprintf(stderr, "warning: %s\n", qPrintable(box->text()));
            // Accepting is queued so that it runs from the event loop; an unattended run has
            // nobody to close the box.
            QTimer::singleShot(0, box, &QMessageBox::accept);
        },
        m_window.get());
    startUp(*m_window);
    runEventLoopFor(200);

    if (!clickTool("btnConnect"))
        return QStringLiteral("no connect button");
    const QDeadlineTimer deadline(ConnectMs);
    while (appObject->device->isOnline() == 0 && !deadline.hasExpired())
        runEventLoopFor(20);
    // Asked again after the loop, so going online during the last 20 ms wait still counts.
    if (appObject->device->isOnline() == 0)
        return QStringLiteral("the editor did not go online");
    return {};
}
