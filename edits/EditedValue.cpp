#include "EditedValue.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "TickDemand.h"

#include <algorithm>
#include <utility>

EditedValue::EditedValue(int bottom, int top, Sender send)
    : m_send(std::move(send))
    , m_value(bottom)
    , m_bottom(bottom)
    , m_top(std::max(bottom, top))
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
    return DueEdit::taken(m_send ? m_send(m_value) : true, device);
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
}

bool EditedValue::tick(IDEVICE &device)
{
    return DueEdit::send(m_count, device, [&] { return m_send ? m_send(m_value) : true; });
}

void EditedValue::flush(IDEVICE &device)
{
    if (m_count > 0 && sendNow(device))
        m_count = 0;
    else if (m_count > 0)
        device.tickDemand().raise();
}
