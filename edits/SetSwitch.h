#pragma once

#include <functional>
#include <vector>

// The moment the unit turns from its sing set to its dance set or back. The
// outputs that keep two sets take an edit into the set in use when it goes
// out; an edit made in the old set, still waiting for its tick (one the
// switch's own click committed, say), goes out before the switch, while its
// set is still the unit's. One per window, shared by the page that switches
// and the outputs that keep sets. Touched on the GUI thread only.
class SetSwitch
{
public:
    using Flush = std::function<void()>;

    SetSwitch() = default;
    SetSwitch(const SetSwitch &) = delete;
    SetSwitch &operator=(const SetSwitch &) = delete;

    // What an owner sends at the switch; replaced by a second call, removed
    // by forget() (before the owner goes away).
    void watch(const void *owner, Flush flush);
    void forget(const void *owner);

    // Called just before the set in use changes.
    void flushEdits() const;

private:
    struct Watcher {
        const void *owner;
        Flush flush;
    };
    std::vector<Watcher> m_watchers;
};
