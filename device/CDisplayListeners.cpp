#include "CDisplayListeners.h"

#include "IDISPWIDGET.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <utility>

namespace {
bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Qt hands a queued call to its thread under a lock of its own, which
// ThreadSanitizer cannot see in an uninstrumented Qt: the call's captures
// would read as a race. Under it, a call is made and posted holding a lock
// it sees, and whatever reads the call on the other side, the call itself
// or its disposal when dropped, passes that lock first. Elsewhere this is
// nothing.
#if defined(__SANITIZE_THREAD__)
// Protects nothing of its own: orders a call's making before its reading.
// Recursive: the poster's own copies of the mark end while it holds it.
std::recursive_mutex postedCalls;
struct PostingCall {
    std::lock_guard<std::recursive_mutex> lock{postedCalls};
};
struct PostedMark {
    void passed() const { std::lock_guard lock(postedCalls); }
    ~PostedMark() { passed(); }
};
#else
struct PostingCall {
};
struct PostedMark {
    void passed() const {}
};
#endif
}

void CDisplayListeners::add(IDISPWIDGET *listener)
{
    if (!listener)
        return;
    std::lock_guard lock(m_mutex);
    // Called on every tick until the next raised one tells what it watches.
    const Entry entry{listener, listener->threadHome(), m_nextRegistration++, true};
    m_listeners.append(entry);
    m_everyTick.append(entry);
    m_demand.raise();
}

void CDisplayListeners::remove(IDISPWIDGET *listener)
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [listener](const Entry &e) { return e.listener == listener; });
    if (found == m_listeners.end())
        return;
    const std::uint64_t registration = found->registration;
    m_listeners.erase(found);
    m_everyTick.removeIf([registration](const Entry &e) { return e.registration == registration; });
    ++m_removals;
}

int CDisplayListeners::count() const
{
    std::lock_guard lock(m_mutex);
    return m_listeners.size();
}

bool CDisplayListeners::stillRegistered(const Entry &entry) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&entry](const Entry &e) { return e.registration == entry.registration; });
}

template <typename Call>
void CDisplayListeners::deliver(const Entry &entry, const Call &call)
{
    if (entry.home && entry.home->thread() != QThread::currentThread()) {
        // Dropped with the object if it is destroyed before the event arrives.
        [[maybe_unused]] const PostingCall posting;
        QMetaObject::invokeMethod(
            entry.home,
            [mark = PostedMark(), listener = entry.listener, call] {
                mark.passed();
                call(listener);
            },
            Qt::QueuedConnection);
        return;
    }
    call(entry.listener);
}

template <typename Call>
void CDisplayListeners::walk(Call call, QVector<Entry> CDisplayListeners::*list)
{
    if (onGuiThread()) {
        QVector<Entry> snapshot;
        unsigned removals = 0;
        {
            std::lock_guard lock(m_mutex);
            snapshot = this->*list;
            removals = m_removals;
        }
        // Read only: the snapshot shares the list's storage and must not copy it.
        for (const Entry &entry : std::as_const(snapshot)) {
            if (m_removals == removals || stillRegistered(entry))
                deliver(entry, call);
        }
        return;
    }
    std::lock_guard lock(m_mutex);
    const QVector<Entry> snapshot = this->*list;
    for (const Entry &entry : snapshot) {
        if (stillRegistered(entry))
            deliver(entry, call);
    }
}

void CDisplayListeners::noteWhoWatchesEveryTick()
{
    std::lock_guard lock(m_mutex);
    bool changed = false;
    for (Entry &entry : m_listeners) {
        const bool every = entry.listener->watchesEveryTick();
        if (entry.everyTick != every) {
            entry.everyTick = every;
            changed = true;
        }
    }
    if (!changed)
        return;
    m_everyTick.clear();
    for (const Entry &entry : std::as_const(m_listeners)) {
        if (entry.everyTick)
            m_everyTick.append(entry);
    }
}

void CDisplayListeners::broadcastRefresh(int cmd, int arg1, int arg2)
{
    // What a refresh changes shows on the next tick too (covers, labels).
    m_demand.raise();
    walk([=](IDISPWIDGET *listener) { listener->dispRefresh(cmd, arg1, arg2); }, &CDisplayListeners::m_listeners);
}

void CDisplayListeners::broadcastTimeOut()
{
    const unsigned demand = m_demand.serial();
    const bool raised = m_tickSeen.exchange(demand, std::memory_order_relaxed) != demand;
    walk([](IDISPWIDGET *listener) { listener->dispTimeOut(); },
         raised ? &CDisplayListeners::m_listeners : &CDisplayListeners::m_everyTick);
    if (raised)
        noteWhoWatchesEveryTick();
}
