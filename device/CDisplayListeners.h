#pragma once

#include "TickDemand.h"

#include <QVector>
#include <atomic>
#include <cstdint>
#include <mutex>

class IDISPWIDGET;
class QObject;

// The ordered list of display listeners and the broadcasts over it.
// Registration order is broadcast order; duplicates are allowed.
//
// A walk works on a snapshot. On the GUI thread the lock is released while
// each listener runs (listeners may open dialogs that register, or delete
// themselves), and a listener removed meanwhile is skipped. On any other
// thread the lock is held for the whole walk, so that a GUI-thread
// destructor that unregisters waits until the walk is over; and a listener
// that names its thread's home object is not called there at all, since
// its destructor may have begun: the call is queued to that object.
//
// Each registration carries a number of its own: a listener deleted during
// a walk and a new one built at the same address are different entries, and
// the newcomer is not called in a walk that started before it.
//
// A tick with nothing raised since the last one (see TickDemand) calls only
// the listeners that watch every tick; the list learns which they are on
// each raised tick.
class CDisplayListeners
{
public:
    void add(IDISPWIDGET *listener);
    void remove(IDISPWIDGET *listener);
    void broadcastRefresh(int cmd, int arg1, int arg2);
    void broadcastTimeOut();
    int count() const;
    // What the list's ticks answer: the session's demand.
    TickDemand &demand() { return m_demand; }

private:
    struct Entry {
        IDISPWIDGET *listener;
        QObject *home;
        std::uint64_t registration;
        bool everyTick = false;
    };

    template <typename Call>
    void deliver(const Entry &entry, const Call &call);
    template <typename Call>
    void walk(Call call, QVector<Entry> CDisplayListeners::*list);
    void noteWhoWatchesEveryTick();
    bool stillRegistered(const Entry &entry) const;

    // Protects m_listeners, m_everyTick and m_nextRegistration.
    mutable std::recursive_mutex m_mutex;
    QVector<Entry> m_listeners;
    // Those of m_listeners that watch every tick, in the same order: all an
    // idle tick walks.
    QVector<Entry> m_everyTick;
    std::uint64_t m_nextRegistration = 0;
    // Counts removals, so that a walk looks an entry up again only when one
    // may have gone since its snapshot.
    std::atomic<unsigned> m_removals{0};
    TickDemand m_demand;
    // The tick demand the last tick saw.
    std::atomic<unsigned> m_tickSeen{0};
};
