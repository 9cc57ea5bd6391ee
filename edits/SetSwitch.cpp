/*
 * Keeps one flush callback per owner and runs them in the order they were registered; registering
 * again moves an owner to the end.
 */
#include "SetSwitch.h"

#include <algorithm>
#include <utility>

void SetSwitch::watch(const void *owner, Flush flush)
{
    // Dropped first, so that no owner is flushed twice.
    forget(owner);
    m_watchers.push_back({owner, std::move(flush)});
}

void SetSwitch::forget(const void *owner)
{
    m_watchers.erase(std::remove_if(m_watchers.begin(), m_watchers.end(),
                                    [owner](const Watcher &w) { return w.owner == owner; }),
                     m_watchers.end());
}

void SetSwitch::flushEdits() const
{
    // A copy: a flush may build or drop a watcher.
    const std::vector<Watcher> all = m_watchers;
    for (const Watcher &w : all)
        w.flush();
}
