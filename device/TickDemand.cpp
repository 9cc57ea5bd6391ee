#include "TickDemand.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <atomic>

namespace {
// Starts above the zero a new listener has seen, so that its first tick runs.
std::atomic<unsigned> demandSerial{1};

class InputWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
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

private:
    bool m_held = false;
};
}

void TickDemand::raise()
{
    demandSerial.fetch_add(1, std::memory_order_relaxed);
}

unsigned TickDemand::serial()
{
    return demandSerial.load(std::memory_order_relaxed);
}

void TickDemand::watchInput()
{
    // Listeners are built on the GUI thread, one application at a time.
    static QCoreApplication *watched = nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app == watched)
        return;
    watched = app;
    app->installEventFilter(new InputWatcher(app));
}
