#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A move with a button held, as the window system delivers it while the
// user drags (widgets here do not track the mouse without a button).
inline void dragTo(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
        button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}
