#include "SetSwitch.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
struct Watcher {
    const void *owner;
    SetSwitch::Flush flush;
};

// Touched on the GUI thread only.
std::vector<Watcher> &watchers()
{
    static std::vector<Watcher> all;
    return all;
}
}

void SetSwitch::watch(const void *owner, Flush flush)
{
    forget(owner);
    watchers().push_back({owner, std::move(flush)});
}

void SetSwitch::forget(const void *owner)
{
    std::vector<Watcher> &all = watchers();
    all.erase(std::remove_if(all.begin(), all.end(), [owner](const Watcher &w) { return w.owner == owner; }),
              all.end());
}

void SetSwitch::flushEdits()
{
    // A copy: a flush may build or drop a watcher.
    const std::vector<Watcher> all = watchers();
    for (const Watcher &w : all)
        w.flush();
}
