#include "ScreenFit.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include <xcb/xcb.h>

namespace {

const char scrollName[] = "centralScroll";

QRect workArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QScrollArea *contentScroll(QMainWindow &window)
{
    auto *scroll = qobject_cast<QScrollArea *>(window.centralWidget());
    return scroll && scroll->objectName() == QLatin1String(scrollName) ? scroll : nullptr;
}

void setScrolling(QMainWindow &window, bool scrolls, QSize designed)
{
    QScrollArea *scroll = contentScroll(window);
    if (scrolls == (scroll != nullptr))
        return;
    if (!scrolls) {
        window.setCentralWidget(scroll->takeWidget());
        delete scroll;
        return;
    }
    QWidget *whole = window.takeCentralWidget();
    whole->setFixedSize(designed);
    scroll = new QScrollArea;
    scroll->setObjectName(QLatin1String(scrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    // The scroll area itself takes no focus: Tab goes to the controls in it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(whole);
    window.setCentralWidget(scroll);
}

void fit(QMainWindow &window, const QMargins &frame)
{
    const QRect area = workArea(window);
    if (area.isEmpty() || !window.centralWidget())
        return;
    // The content keeps the window's designed size, whatever the window takes.
    const QScrollArea *scroll = contentScroll(window);
    const QSize designed = scroll ? scroll->widget()->size() : window.size();
    const QSize bars(QScrollBar(Qt::Vertical).sizeHint().width(), QScrollBar(Qt::Horizontal).sizeHint().height());
    const ScreenFitPlan plan = planScreenFit(area, designed, frame, bars);
    setScrolling(window, plan.scrolls, designed);
    window.setFixedSize(plan.size);
    window.move(plan.position);
}

QMargins frameOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Fits the window again when the desktop gives it another frame: a window
// manager frames a window some time after it is shown, and on X it tells
// the frame's size in a property of the window (_NET_FRAME_EXTENTS), which
// may come without the window being moved. Found again by its name: the
// class has no meta-object of its own to be looked up by.
const char FrameWatchName[] = "frameWatch";

class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    FrameWatch(QMainWindow &window, const QMargins &frame)
        : QObject(&window)
        , m_window(window)
        , m_frame(frame)
    {
        setObjectName(QLatin1String(FrameWatchName));
        window.installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~FrameWatch() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Show)
            refit();
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // Any property of the window: Qt reads the frame again only after
        // it has seen the change itself, so the look comes once it has.
        if (eventType == "xcb_generic_event_t"
            && (static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && m_window.internalWinId()
            && static_cast<const xcb_property_notify_event_t *>(message)->window == xcb_window_t(m_window.internalWinId()))
            QTimer::singleShot(0, this, &FrameWatch::refit);
        return false;
    }

private:
    void refit()
    {
        const QMargins now = frameOf(m_window);
        if (now == m_frame)
            return;
        m_frame = now;
        fit(m_window, now);
    }

    QMainWindow &m_window;
    QMargins m_frame;
};

} // namespace

ScreenFitPlan planScreenFit(const QRect &workArea, QSize content, const QMargins &frame, QSize scrollBars)
{
    const QSize room = workArea.size().shrunkBy(frame);
    ScreenFitPlan plan;
    plan.scrolls = content.width() > room.width() || content.height() > room.height();
    plan.size = content;
    if (plan.scrolls) {
        // A scroll bar along one side takes room from the other.
        const bool across = content.width() > room.width(), down = content.height() > room.height();
        plan.size = (content + QSize(down ? scrollBars.width() : 0, across ? scrollBars.height() : 0)).boundedTo(room);
    }
    plan.position = workArea.topLeft()
        + QPoint(std::max(0, (room.width() - plan.size.width()) / 2),
                 std::max(0, (room.height() - plan.size.height()) / 2));
    return plan;
}

void fitToScreen(QMainWindow &window)
{
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    fit(window, window.isVisible() ? frameOf(window) : QMargins(0, titleBar, 0, 0));
}

void keepOnWorkArea(QMainWindow &window)
{
    const QMargins frame = frameOf(window);
    fit(window, frame);
    if (!window.findChild<QObject *>(QLatin1String(FrameWatchName), Qt::FindDirectChildrenOnly))
        new FrameWatch(window, frame);
    const QRect area = workArea(window);
    const QRect outer = window.frameGeometry();
    if (area.isEmpty())
        return;
    const QPoint shift(std::max(0, area.left() - outer.left()), std::max(0, area.top() - outer.top()));
    if (!shift.isNull())
        window.move(window.pos() + shift);
}
