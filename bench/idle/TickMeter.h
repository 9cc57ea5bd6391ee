#pragma once

#include <QObject>

// Times the main window's timer events where they are delivered, in the
// idle loop (caches as cold as the user's): it takes each one and hands it
// on itself, and counts the processor time of the thread around it.
class TickMeter : public QObject
{
public:
    explicit TickMeter(QObject *window);
    ~TickMeter() override;
    double usPerTick() const { return m_ticks ? m_us / m_ticks : 0.0; }
    int ticks() const { return m_ticks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *m_window;
    double m_us = 0.0;
    int m_ticks = 0;
};
