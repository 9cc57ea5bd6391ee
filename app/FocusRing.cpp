#include "FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {
// Bright on the skin's navy and on its light key pictures alike: an amber
// line with a dark one inside it.
const QColor RingColour(255, 176, 32);
const QColor RingShade(16, 24, 40);
constexpr int RingWidth = 2;

// The ring lives inside the focused control and dies with it.
QPointer<FocusRing> &ring()
{
    static QPointer<FocusRing> instance;
    return instance;
}
} // namespace

FocusRing::FocusRing()
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void FocusRing::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        // Made for a control only: a ring without one would be a window.
        if (!ring() && !now)
            return;
        if (!ring())
            ring() = new FocusRing;
        ring()->follow(now);
    });
}

void FocusRing::follow(QWidget *now)
{
    if (QWidget *before = parentWidget())
        before->removeEventFilter(this);
    if (!now) {
        hide();
        return;
    }
    setParent(now);
    now->installEventFilter(this);
    setGeometry(now->rect());
    raise();
    show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the edge is drawn: inside it the control shows as it is.
    const auto edge = [&painter](const QRect &box, int width, const QColor &colour) {
        painter.fillRect(QRect(box.left(), box.top(), box.width(), width), colour);
        painter.fillRect(QRect(box.left(), box.bottom() - width + 1, box.width(), width), colour);
        painter.fillRect(QRect(box.left(), box.top(), width, box.height()), colour);
        painter.fillRect(QRect(box.right() - width + 1, box.top(), width, box.height()), colour);
    };
    edge(rect(), RingWidth, RingColour);
    edge(rect().adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth), 1, RingShade);
}
