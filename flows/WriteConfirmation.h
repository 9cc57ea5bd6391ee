#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class IDEVICE;
class ILinkSession;

// Watches a write the unit answers that was posted without waiting for it
// (a page's one-shot send): once its exchange ends and the unit did not
// confirm it, `missed` runs, on this object's thread.
class WriteConfirmation : public QObject
{
public:
    WriteConfirmation(IDEVICE &device, std::uint8_t command, std::function<void()> missed, QObject *parent);

    // Called right before the write is posted; a later call watches the
    // later write instead.
    void expect();

private:
    void poll();

    IDEVICE &m_device;
    const ILinkSession *m_session; // null: no line that could tell
    std::uint8_t m_command;
    std::function<void()> m_missed;
    std::uint32_t m_before = 0;
    QTimer m_poll;
};
