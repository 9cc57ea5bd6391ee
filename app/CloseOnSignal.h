#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a close of the main window, so that
// a signal ends the session as closing the window does: the unit hears the
// disconnect and the threads stop. The handler only writes the signal's
// number to a pipe; the GUI thread reads it through a socket notifier. One
// instance at a time; the default handling comes back when it goes.
class CloseOnSignal : public QObject
{
public:
    explicit CloseOnSignal(std::function<void()> close, QObject *parent = nullptr);
    ~CloseOnSignal() override;
    CloseOnSignal(const CloseOnSignal &) = delete;
    CloseOnSignal &operator=(const CloseOnSignal &) = delete;

    bool isInstalled() const { return m_notifier != nullptr; }

private:
    void readSignals();

    std::function<void()> m_close;
    QSocketNotifier *m_notifier = nullptr;
};
