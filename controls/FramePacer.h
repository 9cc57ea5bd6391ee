#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Has a widget repainted at most once per frame of its display: a request
// within a frame of the last repaint waits until that frame has passed, and
// the requests meanwhile are folded into it.
class FramePacer : public QObject
{
public:
    // Repaints by calling `repaint`, or by updating the whole target without one.
    explicit FramePacer(QWidget *target, std::function<void()> repaint = {});

    void request();
    bool isWaiting() const { return m_timer.isActive(); }
    // How long until a request repaints at once; 0 when it would now.
    int msToNextFrame() const;

private:
    int frameMs() const;
    void flush();

    QWidget *m_target;
    std::function<void()> m_repaint;
    QElapsedTimer m_sinceLast;
    QTimer m_timer;
};
