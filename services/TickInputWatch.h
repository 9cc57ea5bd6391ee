#pragma once

#include <QObject>

// Raises the tick's demand (TickDemand) of the window that gets the user's
// input (a press, a release, a held drag, a key, the wheel): input is what
// edits and what moves a page's own state, so the tick after it runs every
// listener of that window's device. An application filter that never takes
// an event; it must run after the filters that swallow input (the main
// window's while a long flow runs, the device panel's keys), so that it sees
// only what reaches the program, as the listeners do. Input to a widget in no
// window context raises nothing: no listener shows it.
class TickInputWatch : public QObject
{
    Q_OBJECT
public:
    explicit TickInputWatch(QObject *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_held = false;
};
