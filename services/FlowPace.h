#pragma once

#include <QObject>

class QWidget;

// How long the fixed pauses of a flow (the connect, the program page's
// transfers) and the looks of its polls last, as a share of their length: 1
// in the program. Tests give a window a shorter one so that a 45-program flow
// or a connect runs in a fraction of its time. The time limits of the replies
// do not go through it.
class FlowPace : public QObject
{
    Q_OBJECT
public:
    // The waits at one pace, as a flow keeps them while it runs.
    class Waits
    {
    public:
        explicit Waits(double scale) : m_scale(scale) {}

        // Waits, processing events, for a pause of `ms` at this pace.
        void pause(int ms) const;
        // A pause after a step that posted exchanges to the link: as
        // pause(), but never shorter than the time those exchanges take.
        void stepPause(int ms) const;
        // Waits, processing events, before the next look of a poll: `ms` at
        // this pace, 1 ms at least. Returns the milliseconds it asked for, so
        // that a poll that counts them off its limit is bounded alike at any
        // pace.
        int look(int ms) const;

    private:
        double m_scale;
    };

    // Paces the flows of the window `window` lies in (its WindowContext)
    // while it lives, owned by `window`.
    FlowPace(double scale, QWidget *window);

    Waits waits() const { return Waits(m_scale); }

private:
    double m_scale;
};
