#include "CMainWindow.h"

#include "ApplicationFilters.h"
#include "ApplicationLook.h"
#include "CHALDENQ.h"
#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "WindowContext.h"
#include "WindowManagerClose.h"
#include "delayMs.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>

#include <xcb/xcb.h>

namespace {
// Kept for a disconnect request that never comes back.
constexpr int QuitFallbackMs = 300000;
constexpr int BusyLevelSwallowingMouse = 2;
}

CMainWindow::CMainWindow(QWidget *parent, const QString &styleSheet)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>())
{
    if (!styleSheet.isEmpty())
        dressApplication(styleSheet);
    // What the pages of the form and the dialogs they open show.
    m_context = new WindowContext(appObject->device, this);
    m_ui->setupUi(this);
    // The application's filters, the device panel's keys and this window's
    // mouse among them, in their order (ApplicationFilters).
    ApplicationFilters::install(m_ui->widget, this);
    m_tick.start(TickMs, this);
}

CMainWindow::~CMainWindow()
{
    m_tick.stop();
    ApplicationFilters::install(nullptr, nullptr);
}

bool CMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (m_context->device()->busyLevel() > BusyLevelSwallowingMouse)
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_tick.timerId()) {
        QMainWindow::timerEvent(event);
        return;
    }
    m_context->device()->broadcastTimeOut();
}

void CMainWindow::closeEvent(QCloseEvent *event)
{
    // A connect or transfer flow owns the link until it ends: it is asked to
    // stop at its next step, and the window closes after it.
    IDEVICE *device = m_context->device();
    if (CLongFlowGuard::isRunning(device)) {
        CLongFlowGuard::requestStop(device);
        event->ignore();
        if (m_closingFromOutside)
            QTimer::singleShot(100, this, &CMainWindow::closeFromOutside);
        else
            QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    // A second close while the first says goodbye: the first closes.
    if (m_sayingGoodbye) {
        event->ignore();
        return;
    }
    if (device && device->isOnline() > 0) {
        QTimer::singleShot(QuitFallbackMs, qApp, &QCoreApplication::quit);
        m_sayingGoodbye = true;
        appObject->sayGoodbye([](unsigned ms) { delayMs(ms); });
        m_sayingGoodbye = false;
    }
    event->accept();
}

bool CMainWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (eventType == "xcb_generic_event_t") {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const auto type = event->response_type & 0x7f;
        // Another client destroyed the window (a window manager's kill, xdotool
        // windowclose): nothing is left to show, so the session ends as a close
        // does, once this event is handled.
        if (type == XCB_DESTROY_NOTIFY
            && static_cast<const xcb_destroy_notify_event_t *>(message)->window == xcb_window_t(winId()))
            QTimer::singleShot(0, this, &CMainWindow::closeFromOutside);
        // The window manager's close (the title bar's button, Alt+F4) while a
        // flow's box or any other modal box blocks the window: Qt would drop
        // it, so it is taken here and ends whatever the boxes wait for.
        if (type == XCB_CLIENT_MESSAGE && QGuiApplication::modalWindow()
            && WindowManagerClose::asks(*static_cast<const xcb_client_message_event_t *>(message),
                                        xcb_window_t(winId()))) {
            QTimer::singleShot(0, this, &CMainWindow::closeFromOutside);
            return true;
        }
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}

void CMainWindow::closeFromOutside()
{
    m_closingFromOutside = true;
    close();
    // A box or dialog waiting for an answer would hold its flow, the close
    // behind it, or the end of the program, forever.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
}

void CMainWindow::on_widget_destroyed() {}

void CMainWindow::on_widget_destroyed(QObject *) {}
