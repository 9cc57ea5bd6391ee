/*
 * Serialises replacing the sink with calls into it; a sink must not re-enter its slot.
 */
#include "CommStatusSlot.h"

#include "ICommStatus.h"

void CommStatusSlot::set(ICommStatus *sink)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sink = sink;
}

void CommStatusSlot::show(const QString &text) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_sink)
        m_sink->showStatusText(text);
}
