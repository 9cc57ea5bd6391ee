#pragma once

#include "ChannelIndex.h"
#include "OutChannelTables.h"
#include "TickDemand.h"

// Edits of the output channel panel waiting for the 50 ms tick. Each is kept
// per output: an edit goes to the output (and the sing or dance set) it was
// made on, even when the current output changes before the tick.
struct PendingEdit
{
    int count = 0;
    int value = 0;
    bool danceSet = false; // the set in use when the edit was made
    bool unsent = false;   // in the model already, but the full queue refused its send

    // Counts one more edit with its value; limit 0 counts without limit.
    void raise(int newValue, bool dance, int limit)
    {
        count = limit > 0 && count >= limit ? limit : count + 1;
        value = newValue;
        danceSet = dance;
        TickDemand::raise();
    }
    bool waits() const { return count > 0; }

    // An edit made on one set (sing or dance) of an output that keeps two
    // cannot reach that set once the unit has switched.
    bool isStale(int ch, bool danceNow) const { return ChannelIndex::hasDanceRecord(ch) && danceSet != danceNow; }

    // Whether the edit waits to be applied now; a stale one is dropped here
    // rather than written into the other set.
    bool isDue(int ch, bool danceNow)
    {
        if (count <= 0)
            return false;
        if (isStale(ch, danceNow)) {
            count = 0;
            return false;
        }
        return true;
    }
};

struct OutChannelPending
{
    static constexpr int Channels = ChannelIndex::Count;
    static constexpr int Bands = OutChannelTables::BandSlots;

    OutChannelPending();

    PendingEdit freq[Channels][Bands];
    PendingEdit gain[Channels][Bands];
    PendingEdit q[Channels][Bands];
    PendingEdit bandReset[Channels][Bands];
    PendingEdit geq[Channels][Bands];
    PendingEdit highPass[Channels];
    PendingEdit lowPass[Channels];

    // Raises an edit and marks the panel as having edits to look at.
    void raise(PendingEdit &edit, int value, bool dance, int limit)
    {
        edit.raise(value, dance, limit);
        waiting = true;
    }
    // Whether any edit still has sends to come.
    bool anyDue() const;
    // Set by raise(), cleared by the tick once nothing is due: an idle tick
    // looks at no edit.
    bool waiting = false;
};
