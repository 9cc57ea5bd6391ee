#include "TickInputWatch.h"

#include "TickDemand.h"

#include <QCoreApplication>
#include <QEvent>

void TickInputWatch::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<TickInputWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new TickInputWatch(app));
}

bool TickInputWatch::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_held = true;
        TickDemand::raise();
        break;
    case QEvent::MouseButtonRelease:
        m_held = false;
        TickDemand::raise();
        break;
    case QEvent::MouseMove:
        // A hover moves nothing; a held button drags.
        if (m_held)
            TickDemand::raise();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        TickDemand::raise();
        break;
    default:
        break;
    }
    return false;
}
