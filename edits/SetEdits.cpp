#include "SetEdits.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "TickDemand.h"

#include <algorithm>

namespace {
bool danceNow(IDEVICE &device)
{
    return device.danceMode() != 0;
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

SetEdits::SetEdits(int kinds)
    : m_edits(std::size_t(kinds * ChannelIndex::Count * Bands))
{
}

SetEdit &SetEdits::at(int kind, int ch, int band)
{
    return m_edits[std::size_t((kind * ChannelIndex::Count + ch) * Bands + band)];
}

void SetEdits::raise(int kind, int ch, int band, int value, IDEVICE &device, int limit)
{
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
    edit.parked = ChannelIndex::hasDanceRecord(ch) && edit.danceSet != danceNow(device);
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
    auto waits = [](const SetEdit &e) { return e.count > 0 || e.unsent; };
    m_waiting = std::any_of(m_edits.begin(), m_edits.end(), waits);
    // One parked for its set is looked at again on the tick the switch back
    // brings; only work for the set in use asks for the next tick.
    if (std::any_of(m_edits.begin(), m_edits.end(), [&](const SetEdit &e) { return waits(e) && !e.parked; }))
        device.tickDemand().raise();
    return m_waiting;
}
