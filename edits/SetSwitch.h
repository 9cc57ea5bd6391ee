#pragma once

#include <functional>

// The moment the unit turns from its sing set to its dance set or back. The
// outputs that keep two sets take an edit into the set in use when it goes
// out; an edit made in the old set, still waiting for its tick (one the
// switch's own click committed, say), goes out before the switch, while its
// set is still the unit's.
namespace SetSwitch {

using Flush = std::function<void()>;

// What an owner sends at the switch; replaced by a second call, removed by
// forget() (before the owner goes away).
void watch(const void *owner, Flush flush);
void forget(const void *owner);

// Called just before the set in use changes.
void flushEdits();

} // namespace SetSwitch
