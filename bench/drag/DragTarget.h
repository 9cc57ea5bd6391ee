#pragma once

#include "PaintCounter.h"

#include <QObject>
#include <QSocketNotifier>

class CCurveWidget;
class CHoverPoint;

// The side of a drag benchmark that is dragged: tells the driver on standard
// output where the marker and the plot are on the screen ("ready PX PY X Y W H"),
// counts paints and the moves that dragged the marker until the driver writes
// "stop", then reports them ("result PLOT SPIN OTHER DRAGGED", the most painted
// widgets, "end") and quits the application.
class DragTarget : public QObject
{
public:
    DragTarget(CCurveWidget *plot, const CHoverPoint *marker);
    void announce();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readDriver();

    CCurveWidget *m_plot;
    const CHoverPoint *m_marker;
    PaintCounter m_paints;
    QSocketNotifier m_driver;
    int m_draggedMoves = 0;
};
