#include "CDisplayListeners.h"

#include "IDISPWIDGET.h"

#include <QCoreApplication>
#include <QThread>
#include <mutex>

namespace {
bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
}

void CDisplayListeners::add(IDISPWIDGET *listener)
{
    if (!listener)
        return;
    std::lock_guard lock(m_mutex);
    m_listeners.append(listener);
}

void CDisplayListeners::remove(IDISPWIDGET *listener)
{
    std::lock_guard lock(m_mutex);
    if (m_listeners.removeOne(listener))
        ++m_removals;
}

int CDisplayListeners::count() const
{
    std::lock_guard lock(m_mutex);
    return m_listeners.size();
}

bool CDisplayListeners::contains(IDISPWIDGET *listener) const
{
    std::lock_guard lock(m_mutex);
    return m_listeners.contains(listener);
}

template <typename Call>
void CDisplayListeners::walk(Call call)
{
    if (onGuiThread()) {
        QVector<IDISPWIDGET *> snapshot;
        unsigned removals = 0;
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_listeners;
            removals = m_removals;
        }
        for (IDISPWIDGET *listener : snapshot) {
            if (m_removals == removals || contains(listener))
                call(listener);
        }
        return;
    }
    std::lock_guard lock(m_mutex);
    const QVector<IDISPWIDGET *> snapshot = m_listeners;
    for (IDISPWIDGET *listener : snapshot) {
        if (m_listeners.contains(listener))
            call(listener);
    }
}

void CDisplayListeners::broadcastRefresh(int cmd, int arg1, int arg2)
{
    walk([=](IDISPWIDGET *listener) { listener->dispRefresh(cmd, arg1, arg2); });
}

void CDisplayListeners::broadcastTimeOut()
{
    walk([](IDISPWIDGET *listener) { listener->dispTimeOut(); });
}
