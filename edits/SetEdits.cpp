#include "SetEdits.h"

#include "DueEdit.h"
#include "GoodbyeState.h"
#include "IDEVICE.h"
#include "SentLedger.h"
#include "TickDemand.h"

#include <algorithm>
#include <utility>

namespace {
bool danceNow(IDEVICE &device)
{
    return device.danceMode() != 0;
}

// Made in the set the unit has left since, on an output that keeps two.
bool ofTheOtherSet(bool danceSet, int ch, IDEVICE &device)
{
    return ChannelIndex::hasDanceRecord(ch) && danceSet != danceNow(device);
}
}

bool SetEdit::sent(bool queued, IDEVICE &device, bool wholeBurst)
{
    refused = !DueEdit::taken(queued, device);
    if (refused)
        return false;
    count = wholeBurst ? 0 : count - 1;
    return true;
}

namespace {
constexpr int Parts = int(SetEdits::Part::LowPass) + 1;

// A band as the unit takes it from the editor: frequency, gain and Q.
std::int64_t bandValue(const PeqBandBytes &band)
{
    return std::int64_t(std::uint32_t(band.freqGain())) | (std::int64_t(band.q()) << 32);
}

std::int64_t heldNow(SetEdits::Part part, IDEVICE &device, int ch, int band)
{
    switch (part) {
    case SetEdits::Part::Band: return bandValue(device.peqBandRecord(ch, band));
    case SetEdits::Part::Geq: return device.geqGain(ch, band);
    case SetEdits::Part::HighPass: return device.highPassFreq(ch);
    case SetEdits::Part::LowPass: return device.lowPassFreq(ch);
    case SetEdits::Part::None: break;
    }
    return 0;
}

// The model alone: the unit is gone.
void restore(SetEdits::Part part, IDEVICE &device, int ch, int band, std::int64_t value)
{
    switch (part) {
    case SetEdits::Part::Band: {
        // Type and bypass are sent at once, never on the tick: they stay.
        const int typeByte = device.peqBandRecord(ch, band).typeByte();
        const int q = int((value >> 32) & 0xFF);
        device.setPeqBandPackedBypass(ch, band, int(std::uint32_t(value)), q | (typeByte << 8));
        break;
    }
    case SetEdits::Part::Geq: device.setGeqGainLocal(ch, band, int(value)); break;
    case SetEdits::Part::HighPass: device.setHighPassFreqQuiet(ch, int(value)); break;
    case SetEdits::Part::LowPass: device.setLowPassFreqLocal(ch, int(value)); break;
    case SetEdits::Part::None: break;
    }
}
} // namespace

SetEdits::SetEdits(int kinds)
    : SetEdits(std::vector<Part>(std::size_t(kinds), Part::None))
{
}

SetEdits::SetEdits(std::vector<Part> partOfKind)
    : m_partOfKind(std::move(partOfKind))
    , m_edits(m_partOfKind.size() * ChannelIndex::Count * Bands)
    , m_taken(std::size_t(Parts * ChannelIndex::Count * Bands))
{
}

SetEdits::Taken &SetEdits::takenAt(Part part, int ch, int band)
{
    return m_taken[std::size_t((int(part) * ChannelIndex::Count + ch) * Bands + band)];
}

SetEdits::Taken *SetEdits::taken(int kind, int ch, int band)
{
    const Part part = m_partOfKind[std::size_t(kind)];
    return part == Part::None ? nullptr : &takenAt(part, ch, band);
}

bool SetEdits::partWaits(Part part, int ch, int band)
{
    for (std::size_t kind = 0; kind < m_partOfKind.size(); ++kind) {
        const SetEdit &e = at(int(kind), ch, band);
        if (m_partOfKind[kind] == part && (e.count > 0 || e.unsent || e.refused))
            return true;
    }
    return false;
}

SetEdit &SetEdits::at(int kind, int ch, int band)
{
    return m_edits[std::size_t((kind * ChannelIndex::Count + ch) * Bands + band)];
}

void SetEdits::raise(int kind, int ch, int band, int value, IDEVICE &device, int limit)
{
    // What the unit holds before the first edit touches the model; while
    // edits of the part are on their way, what it took of them.
    if (Taken *t = taken(kind, ch, band); t && (!t->kept || ofTheOtherSet(t->danceSet, ch, device))) {
        t->took.reset(heldNow(m_partOfKind[std::size_t(kind)], device, ch, band));
        t->kept = true;
        t->danceSet = danceNow(device);
    }
    SetEdit &edit = at(kind, ch, band);
    edit.count = limit > 0 && edit.count >= limit ? limit : edit.count + 1;
    edit.value = value;
    edit.danceSet = danceNow(device);
    edit.refused = false;
    edit.parked = false;
    m_waiting = true;
    device.tickDemand().raise();
}

SetEdit *SetEdits::due(int kind, int ch, int band, IDEVICE &device)
{
    SetEdit &edit = at(kind, ch, band);
    // Most edits wait for nothing: the set in use is asked only for those that do.
    if (edit.count <= 0)
        return nullptr;
    // An output that keeps one set takes an edit whichever set is in use.
    edit.parked = ofTheOtherSet(edit.danceSet, ch, device);
    if (!edit.parked)
        return &edit;
    if (!edit.refused && !edit.unsent) {
        edit.count = 0;
        edit.parked = false;
    }
    return nullptr;
}

bool SetEdits::settle(IDEVICE &device)
{
    const bool onTheLine = settleTaken(device);
    auto waits = [](const SetEdit &e) { return e.count > 0 || e.unsent; };
    m_waiting = onTheLine || std::any_of(m_edits.begin(), m_edits.end(), waits);
    // One parked for its set is looked at again on the tick the switch back
    // brings; only work for the set in use, or sends still on the line, ask
    // for the next tick.
    if (onTheLine || std::any_of(m_edits.begin(), m_edits.end(), [&](const SetEdit &e) { return waits(e) && !e.parked; }))
        device.tickDemand().raise();
    return m_waiting;
}

template <typename Call>
void SetEdits::eachKept(Call call)
{
    for (int p = 1; p < Parts; ++p)
        for (int ch = 0; ch < ChannelIndex::Count; ++ch)
            for (int band = 0; band < Bands; ++band)
                if (Taken &t = takenAt(Part(p), ch, band); t.kept)
                    call(t, Part(p), ch, band);
}

// A part is let go once the unit has all of it. One whose edit the goodbye
// let go unsent is kept until the goodbye is over, so that it goes back.
bool SetEdits::settleTaken(IDEVICE &device)
{
    bool onTheLine = false;
    const bool goodbye = device.goodbyeState().isUnderWay();
    eachKept([&](Taken &t, Part part, int ch, int band) {
        t.took.settle();
        if (t.took.onTheLine()) {
            onTheLine = true;
            return;
        }
        if (partWaits(part, ch, band) || (goodbye && heldNow(part, device, ch, band) != t.took.value()))
            return;
        t.kept = false;
    });
    return onTheLine;
}

void SetEdits::posted(int kind, int ch, int band, IDEVICE &device)
{
    Taken *t = taken(kind, ch, band);
    if (t && t->kept)
        t->took.queued(heldNow(m_partOfKind[std::size_t(kind)], device, ch, band), device.sentLedger());
}

bool SetEdits::sent(int kind, int ch, int band, bool queued, IDEVICE &device, bool wholeBurst)
{
    if (!at(kind, ch, band).sent(queued, device, wholeBurst))
        return false;
    if (queued)
        posted(kind, ch, band, device);
    return true;
}

bool SetEdits::backToWhatTheUnitTook(IDEVICE &device)
{
    bool changed = false;
    eachKept([&](Taken &t, Part part, int ch, int band) {
        t.took.letGoOfTheRest();
        t.kept = false;
        // One made in the set the unit has left never touched the model.
        if (ofTheOtherSet(t.danceSet, ch, device) || heldNow(part, device, ch, band) == t.took.value())
            return;
        restore(part, device, ch, band, t.took.value());
        changed = true;
    });
    for (SetEdit &e : m_edits)
        e = SetEdit{};
    m_waiting = false;
    return changed;
}
