/*
 * Holds one clamped value, a count of sends still due and a record of what the unit took. Edits
 * set the value and the count, tick() and flush() send it through sendValue(), and a refused send
 * keeps the count above 0 and asks for another tick.
 */
#include "EditedValue.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "TickDemand.h"

#include <algorithm>
#include <utility>

// A top below the bottom is lifted to it, since std::clamp needs its bounds in order.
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
    // Stops at 255: one more would wrap the 8-bit count to 0 and lose the edit.
    if (m_count < 0xFF)
        ++m_count;
    device.tickDemand().raise();
}

// Sends the value; true when its message was queued (or there is no sender).
bool EditedValue::sendValue(IDEVICE &device)
{
    if (!m_send)
        return true;
    const bool queued = m_send(m_value);
    if (queued)
        m_took.queued(m_value, device.sentLedger());
    return queued;
}

bool EditedValue::sendNow(IDEVICE &device)
{
    return DueEdit::taken(sendValue(device), device);
}

bool EditedValue::backToWhatTheUnitTook()
{
    m_took.letGoOfTheRest();
    m_count = 0;
    // Read only after letGoOfTheRest(), which first takes in the sends that have finished.
    const int took = int(m_took.value());
    const bool changed = m_value != took;
    m_value = took;
    return changed;
}

void EditedValue::editNow(int value, IDEVICE &device)
{
    m_value = clamped(value);
    // One send carries the latest value, so a burst's count of 2 also drops to 0 here, or to 1
    // when refused.
    m_count = sendNow(device) ? 0 : 1;
    if (m_count)
        device.tickDemand().raise();
}

void EditedValue::load(int value)
{
    m_value = clamped(value);
    // An edit still due goes out with this value; until then the unit
    // holds what it was sent last.
    m_took.settle();
    // While an edit is due or a send is on the line, m_took keeps the older value for
    // backToWhatTheUnitTook().
    if (m_count == 0 && !m_took.onTheLine())
        m_took.reset(m_value);
}

bool EditedValue::tick(IDEVICE &device)
{
    return DueEdit::send(m_count, device, [&] { return sendValue(device); });
}

void EditedValue::flush(IDEVICE &device)
{
    if (m_count > 0 && sendNow(device))
        m_count = 0;
    else if (m_count > 0)
        device.tickDemand().raise();
}
