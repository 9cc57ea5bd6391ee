#pragma once

#include <mutex>

class ICommStatus;
class QString;

// Where a worker thread hands its status texts. Clearing or replacing the
// sink returns only once no text is being handed to the old one, so the
// owner may destroy it right after.
class CommStatusSlot
{
public:
    void set(ICommStatus *sink);
    void show(const QString &text) const;

private:
    // Guards m_sink, and is held while a text is handed over.
    mutable std::mutex m_lock;
    ICommStatus *m_sink = nullptr;
};
