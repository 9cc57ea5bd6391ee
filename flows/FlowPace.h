#pragma once

#include <QObject>

class QWidget;

// How long the fixed pauses between the steps of the program page's flows
// and the looks of its transfer polls last, as a share of their length: 1 in
// the program. Tests own a shorter one so that a 45-program flow runs in
// seconds. The time limits of the transfers do not go through it.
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
        // Waits, processing events, before the next look of a poll: `ms` at
        // this pace, 1 ms at least. Returns the milliseconds it asked for, so
        // that a poll that counts them off its limit is bounded alike at any
        // pace.
        int look(int ms) const;

    private:
        double m_scale;
    };

    FlowPace(double scale, QObject *owner);

    // The waits of a widget's flows: at the pace owned by the widget or a
    // widget it lies in, else at full length, the program's.
    static Waits of(const QWidget *widget);

private:
    double m_scale;
};
