#include "RetriedSends.h"

#include "DueEdit.h"
#include "TickDemand.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {
struct Waiting {
    const RetriedSends *owner;
    long key;
    RetriedSends::Send send;
};

// The one line of every owner; touched on the GUI thread only.
std::deque<Waiting> &line()
{
    static std::deque<Waiting> waiting;
    return waiting;
}
}

RetriedSends::~RetriedSends()
{
    std::deque<Waiting> &l = line();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Waiting &w) { return w.owner == this; }), l.end());
}

bool RetriedSends::send(long key, Send send, IDEVICE &device)
{
    std::deque<Waiting> &l = line();
    if (l.empty() && DueEdit::taken(send(), device))
        return true;
    if (!l.empty() && l.back().owner == this && l.back().key == key)
        l.back().send = std::move(send);
    else
        l.push_back({this, key, std::move(send)});
    TickDemand::raise();
    return false;
}

void RetriedSends::tick(IDEVICE &device)
{
    std::deque<Waiting> &l = line();
    while (!l.empty()) {
        // Taken out first: a send may post a refresh that reaches a page
        // which adds to the line.
        Waiting next = std::move(l.front());
        l.pop_front();
        if (!DueEdit::taken(next.send(), device)) {
            // The queue is still full: the rest would be refused too.
            l.push_front(std::move(next));
            TickDemand::raise();
            return;
        }
    }
}

bool RetriedSends::isEmpty() const
{
    const std::deque<Waiting> &l = line();
    return std::none_of(l.begin(), l.end(), [this](const Waiting &w) { return w.owner == this; });
}
