#include "EditedValue.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "SentLedger.h"
#include "TickDemand.h"

#include <algorithm>
#include <utility>

EditedValue::EditedValue(int bottom, int top, Sender send)
    : m_send(std::move(send))
    , m_value(bottom)
    , m_bottom(bottom)
    , m_top(std::max(bottom, top))
    , m_took(bottom)
{
}

int EditedValue::clamped(int value) const
{
    return std::clamp(value, m_bottom, m_top);
}

void EditedValue::setTop(int top)
{
    m_top = std::max(m_bottom, top);
}

bool EditedValue::edit(int value, IDEVICE &device)
{
    value = clamped(value);
    if (value == m_value)
        return false;
    m_value = value;
    raiseCount(device);
    return true;
}

void EditedValue::editAgain(int value, IDEVICE &device)
{
    m_value = clamped(value);
    raiseCount(device);
}

void EditedValue::raiseCount(IDEVICE &device)
{
    if (m_count < 0xFF)
        ++m_count;
    device.tickDemand().raise();
}

bool EditedValue::sendNow(IDEVICE &device)
{
    const bool queued = m_send && m_send(m_value);
    if (queued)
        noteQueued(m_value, device.sentLedger());
    return DueEdit::taken(!m_send || queued, device);
}

void EditedValue::noteQueued(int value, const SentLedger &ledger)
{
    settle();
    if (m_inFlight.size() >= KeptInFlight) {
        m_took = m_inFlight.front().value;
        m_inFlight.erase(m_inFlight.begin());
    }
    m_ledger = &ledger;
    m_inFlight.push_back({ledger.lastStampedHere(), value});
}

void EditedValue::settle()
{
    if (!m_ledger)
        return;
    const std::uint32_t through = m_ledger->lastFinished();
    auto it = m_inFlight.begin();
    for (; it != m_inFlight.end() && it->number <= through; ++it) {
        // Requests posted after a dropped queue end after it: not the unit's.
        if (!m_ledger->wasDropped(it->number))
            m_took = it->value;
    }
    m_inFlight.erase(m_inFlight.begin(), it);
}

bool EditedValue::backToWhatTheUnitTook()
{
    settle();
    m_inFlight.clear();
    m_count = 0;
    const bool changed = m_value != m_took;
    m_value = m_took;
    return changed;
}

void EditedValue::editNow(int value, IDEVICE &device)
{
    m_value = clamped(value);
    m_count = sendNow(device) ? 0 : 1;
    if (m_count)
        device.tickDemand().raise();
}

void EditedValue::load(int value)
{
    m_value = clamped(value);
    // An edit still due goes out with this value; until then the unit
    // holds what it was sent last.
    settle();
    if (m_count == 0 && m_inFlight.empty())
        m_took = m_value;
}

bool EditedValue::tick(IDEVICE &device)
{
    return DueEdit::send(m_count, device, [&] {
        if (!m_send)
            return true;
        const bool queued = m_send(m_value);
        if (queued)
            noteQueued(m_value, device.sentLedger());
        return queued;
    });
}

void EditedValue::flush(IDEVICE &device)
{
    if (m_count > 0 && sendNow(device))
        m_count = 0;
    else if (m_count > 0)
        device.tickDemand().raise();
}
