/*
 * Runs the dragged side's exchange with the driver: announce() starts the counting and prints the
 * position line, the event filter counts moves while the marker is held, and readDriver() ends the
 * run. Counting starts only in announce(), so paints made before it stay out of the totals.
 */
#include "DragTarget.h"

#include "CCurveWidget.h"
#include "CHoverPoint.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <unistd.h>

DragTarget::DragTarget(CCurveWidget *plot, const CHoverPoint *marker)
    : m_plot(plot), m_marker(marker), m_paints(plot), m_driver(STDIN_FILENO, QSocketNotifier::Read)
{
    m_driver.setEnabled(false);
    connect(&m_driver, &QSocketNotifier::activated, this, &DragTarget::readDriver);
}

void DragTarget::announce()
{
    const QPoint marker = m_plot->mapToGlobal(QPoint(m_marker->x, m_marker->y));
    const QPoint plot = m_plot->mapToGlobal(QPoint(0, 0));
    qApp->installEventFilter(&m_paints);
    m_plot->installEventFilter(this);
    m_driver.setEnabled(true);
    std::printf("ready %d %d %d %d %d %d\n", marker.x(), marker.y(), plot.x(), plot.y(), m_plot->width(),
                m_plot->height());
    // Output to a pipe is buffered in full; without the flush the driver would go on waiting for
    // this line.
    std::fflush(stdout);
}

bool DragTarget::eventFilter(QObject *, QEvent *event)
{
    // Seen before the plot takes it: the marker is held from the press on.
    if (event->type() == QEvent::MouseMove && m_plot->draggedPoint() == m_marker)
        ++m_draggedMoves;
    return false;
}

void DragTarget::readDriver()
{
    char line[64] = {};
    const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
    // End of input or a read error, n at 0 or below, ends the run just as "stop" does.
    if (n > 0 && qstrncmp(line, "stop", 4) != 0)
        return;
    m_driver.setEnabled(false);
    qApp->removeEventFilter(&m_paints);
    std::printf("result %d %d %d %d\n", m_paints.plot, m_paints.spinBoxes, m_paints.others, m_draggedMoves);
    for (const QString &row : m_paints.mostPainted(8))
        std::printf("%s\n", qPrintable(row));
    std::printf("end\n");
    std::fflush(stdout);
    QCoreApplication::quit();
}
