#pragma once

#include <QObject>

// Raises the tick's demand (TickDemand) on the user's input to any object of
// the application (a press, a release, a held drag, a key, the wheel): input
// is what edits and what moves a page's own state, so the tick after it runs
// every listener. An application filter that never takes an event; it must
// be installed before the filters that swallow input (the main window's
// while a long flow runs, the device panel's keys), so that it sees only what
// reaches the program, as the listeners do.
class TickInputWatch : public QObject
{
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    bool m_held = false;
};
