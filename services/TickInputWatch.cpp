/*
 * Sorts the events it is shown by type and, for input, raises the tick demand of the device found
 * through the receiving widget's WindowContext.
 */
#include "TickInputWatch.h"

#include "IDEVICE.h"
#include "TickDemand.h"
#include "WindowContext.h"

#include <QEvent>
#include <QWidget>

namespace {
// The window's own (QWindow) delivery comes first; its widget gets the event next.
void raiseFor(QObject *watched)
{
    // The cast below holds only for widgets, so any other receiver ends here.
    if (!watched->isWidgetType())
        return;
    if (const WindowContext *context = WindowContext::find(static_cast<QWidget *>(watched)))
        context->device()->tickDemand().raise();
}
}

TickInputWatch::TickInputWatch(QObject *owner) : QObject(owner) {}

bool TickInputWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it must set the held flag too.
    case QEvent::MouseButtonDblClick:
        m_held = true;
        raiseFor(watched);
        break;
    case QEvent::MouseButtonRelease:
        m_held = false;
        raiseFor(watched);
        break;
    case QEvent::MouseMove:
        // A hover moves nothing; a held button drags.
        if (m_held)
            raiseFor(watched);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        raiseFor(watched);
        break;
    default:
        break;
    }
    // False lets the event go on to its receiver.
    return false;
}
