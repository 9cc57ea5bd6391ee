#include "ScreenFit.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace {

QRect workArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window's content in a scroll area of at most `room`.
void scrollContent(QMainWindow &window, QSize room)
{
    const QSize whole = window.size();
    QWidget *content = window.takeCentralWidget();
    content->setFixedSize(whole);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("centralScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    scroll->setWidget(content);
    window.setCentralWidget(scroll);
    // A scroll bar along one side takes room from the other: the window
    // grows by it where the work area has that room.
    const bool across = whole.width() > room.width(), down = whole.height() > room.height();
    const QSize bars(down ? scroll->verticalScrollBar()->sizeHint().width() : 0,
                     across ? scroll->horizontalScrollBar()->sizeHint().height() : 0);
    window.setFixedSize((whole + bars).boundedTo(room));
}

} // namespace

void fitToScreen(QMainWindow &window)
{
    const QRect area = workArea(window);
    if (area.isEmpty())
        return;
    // Before it is shown the frame is not known: a title bar is allowed for.
    const int titleBar = window.isVisible() ? window.frameGeometry().height() - window.height()
                                            : window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room(area.width(), area.height() - titleBar);
    if (window.width() > room.width() || window.height() > room.height())
        scrollContent(window, room);
    window.move(area.left() + std::max(0, (area.width() - window.width()) / 2),
                area.top() + std::max(0, (area.height() - titleBar - window.height()) / 2));
}

void keepOnWorkArea(QMainWindow &window)
{
    const QRect area = workArea(window);
    const QRect frame = window.frameGeometry();
    if (area.isEmpty())
        return;
    const QPoint shift(std::max(0, area.left() - frame.left()), std::max(0, area.top() - frame.top()));
    if (!shift.isNull())
        window.move(window.pos() + shift);
}
