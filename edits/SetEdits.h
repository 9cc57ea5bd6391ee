#pragma once

#include "ChannelIndex.h"
#include "UnitTook.h"

#include <vector>

class IDEVICE;

// An output's edit waiting for a panel's tick, which sends it in its own
// pattern: the latest value, the sends still to come, the set (sing or
// dance) in use when it was made, and whether the model holds it already
// while the full queue refused its send.
struct SetEdit
{
    int value = 0;
    int count = 0;
    bool danceSet = false;
    bool unsent = false;
    // The full queue refused its send (at the flush before a switch, say):
    // it waits for its own set to be the unit's again.
    bool refused = false;
    // Waiting for its own set now: nothing to do for it on the tick.
    bool parked = false;

    bool waits() const { return count > 0; }
    // Counts a send: one of the burst, or the whole burst, once taken
    // (queued, or let go offline). False when the full queue refused it.
    bool sent(bool queued, IDEVICE &device, bool wholeBurst = false);
};

// A panel's tick edits, keyed by kind, output and band: each goes to the
// output, band and set it was made on, whichever is current at the tick.
//
// Each kind names the part of the output it changes in the model. For each
// part edited, what the unit took of it is kept while its sends are on the
// line, so that once a goodbye let go of the queue the model can go back
// to what the unit holds.
class SetEdits
{
public:
    static constexpr int Bands = 15;

    // A band's frequency, gain and Q go out together, whichever was edited.
    enum class Part { None, Band, Geq, HighPass, LowPass };

    // Kinds that change no part the unit is told of.
    explicit SetEdits(int kinds);
    // The part each kind changes, by kind.
    explicit SetEdits(std::vector<Part> partOfKind);

    SetEdit &at(int kind, int ch, int band = 0);
    // Counts one more edit with its value, made in the set in use; limit 0
    // counts without limit.
    void raise(int kind, int ch, int band, int value, IDEVICE &device, int limit);
    // The edit when it waits to be applied now, else null. One made in the
    // set the unit has left since is never written into the other set: it
    // is dropped here, unless the full queue refused it (the model holds it
    // then), which keeps it for when its own set is in use again.
    SetEdit *due(int kind, int ch, int band, IDEVICE &device);

    // Set by raise(), cleared by settle() once nothing is due: an idle tick
    // looks at no edit.
    bool waiting() const { return m_waiting; }
    // After a tick: whether any edit still has sends to come or on the
    // line, and a tick asked for when one has.
    bool settle(IDEVICE &device);

    // A send that carries the model's value of the edit's part was just
    // queued on this thread.
    void posted(int kind, int ch, int band, IDEVICE &device);
    // Counts a send of the edit (as SetEdit::sent does); one queued is
    // noted as on its way.
    bool sent(int kind, int ch, int band, bool queued, IDEVICE &device, bool wholeBurst = false);
    // Once the session's queue was let go: each part whose edits did not all
    // reach the unit goes back, in the model, to what the unit took last;
    // nothing is due any more. True when the model changed.
    bool backToWhatTheUnitTook(IDEVICE &device);

private:
    // One part's record: kept from its first edit until the unit has all
    // of it, for the set it was edited in.
    struct Taken {
        UnitTook took;
        bool kept = false;
        bool danceSet = false;
    };

    Taken &takenAt(Part part, int ch, int band);
    Taken *taken(int kind, int ch, int band);
    bool partWaits(Part part, int ch, int band);
    template <typename Call>
    void eachKept(Call call);
    // Takes in what ended on the line; true while sends are still on it.
    bool settleTaken(IDEVICE &device);

    std::vector<Part> m_partOfKind;
    std::vector<SetEdit> m_edits;
    // By part, output and band.
    std::vector<Taken> m_taken;
    bool m_waiting = false;
};
