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
    if (!DueEdit::taken(queued, device))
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
    m_waiting = true;
    TickDemand::raise();
}

SetEdit *SetEdits::due(int kind, int ch, int band, IDEVICE &device)
{
    SetEdit &edit = at(kind, ch, band);
    // Most edits wait for nothing: the set in use is asked only for those that do.
    if (edit.count <= 0)
        return nullptr;
    // An output that keeps one set takes an edit whichever set is in use.
    if (ChannelIndex::hasDanceRecord(ch) && edit.danceSet != danceNow(device)) {
        edit.count = 0;
        return nullptr;
    }
    return &edit;
}

bool SetEdits::settle()
{
    m_waiting = std::any_of(m_edits.begin(), m_edits.end(), [](const SetEdit &e) { return e.count > 0 || e.unsent; });
    if (m_waiting)
        TickDemand::raise();
    return m_waiting;
}
