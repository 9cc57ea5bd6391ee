/*
 * Passes one-shot sends through a line shared by several owners: send() tries at once only when
 * the line is empty, tick() drains it from the front, and the destructor takes out the owner's own
 * entries.
 */
#include "RetriedSends.h"

#include "DueEdit.h"
#include "IDEVICE.h"
#include "SendLine.h"
#include "TickDemand.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

RetriedSends::RetriedSends(std::shared_ptr<SendLine> line) : m_line(std::move(line))
{
    if (!m_line)
        qFatal("RetriedSends: built without the window's line of sends");
}

RetriedSends::~RetriedSends()
{
    auto &l = m_line->m_waiting;
    l.erase(std::remove_if(l.begin(), l.end(), [this](const SendLine::Waiting &w) { return w.owner == this; }),
            l.end());
}

bool RetriedSends::send(long key, Send send, IDEVICE &device)
{
    auto &l = m_line->m_waiting;
    // A send refused here falls through and joins the line; with others waiting it is not even
    // tried.
    if (l.empty() && DueEdit::taken(send(), device))
        return true;
    // While all wait, keys 1, 2, 1 from one owner make three entries; 1, 2, 2 make two, the last
    // with the newer send.
    if (!l.empty() && l.back().owner == this && l.back().key == key)
        l.back().send = std::move(send);
    else
        l.push_back({this, key, std::move(send)});
    device.tickDemand().raise();
    return false;
}

void RetriedSends::tick(IDEVICE &device)
{
    auto &l = m_line->m_waiting;
    while (!l.empty()) {
        // Taken out first: a send may post a refresh that reaches a page
        // which adds to the line.
        SendLine::Waiting next = std::move(l.front());
        l.pop_front();
        // A refused send returns to the front, ahead of anything added while it ran.
        if (!DueEdit::taken(next.send(), device)) {
            // The queue is still full: the rest would be refused too.
            l.push_front(std::move(next));
            device.tickDemand().raise();
            return;
        }
    }
}

bool RetriedSends::isEmpty() const
{
    const auto &l = m_line->m_waiting;
    return std::none_of(l.begin(), l.end(), [this](const SendLine::Waiting &w) { return w.owner == this; });
}
