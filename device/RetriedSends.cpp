#include "RetriedSends.h"

#include "DueEdit.h"
#include "TickDemand.h"

#include <algorithm>
#include <utility>

bool RetriedSends::send(long key, Send send, IDEVICE &device)
{
    // A newer send for the key supersedes one still kept.
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [key](const Kept &k) { return k.key == key; }),
                 m_kept.end());
    if (DueEdit::taken(send(), device))
        return true;
    keep(key, std::move(send));
    return false;
}

void RetriedSends::keep(long key, Send send)
{
    m_kept.push_back({key, std::move(send)});
    TickDemand::raise();
}

void RetriedSends::tick(IDEVICE &device)
{
    while (!m_kept.empty()) {
        if (!DueEdit::taken(m_kept.front().send(), device)) {
            // The queue is still full: the rest would be refused too.
            TickDemand::raise();
            return;
        }
        m_kept.erase(m_kept.begin());
    }
}
