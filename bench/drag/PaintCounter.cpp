/*
 * Sorts paint events into three totals as an event filter and counts them per object too, from
 * which mostPainted() builds its rows. Events pass on to their receivers.
 */
#include "PaintCounter.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QList>
#include <QPair>
#include <QWidget>

#include <algorithm>

namespace {
// "page/panel/widget (Class)".
QString pathOf(QObject *o)
{
    QString path = QStringLiteral("%1 (%2)").arg(o->objectName(), QString::fromLatin1(o->metaObject()->className()));
    // Stops short of the topmost ancestor, the one without a parent: a box in a panel in a window
    // gives "panel/box (Class)".
    for (QObject *p = o->parent(); p && p->parent(); p = p->parent())
        path.prepend(p->objectName() + QLatin1Char('/'));
    return path;
}
}

PaintCounter::PaintCounter(const QWidget *plot) : m_plot(plot) {}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        ++perWidget[watched];
        if (watched == m_plot)
            ++plot;
        else if (qobject_cast<QAbstractSpinBox *>(watched) || qobject_cast<QAbstractSpinBox *>(watched->parent()))
            ++spinBoxes;
        else
            ++others;
    }
    return false;
}

// The keys are plain pointers, read here for names and classes, so the counted objects must still
// exist. With 3 widgets counted and rows at 8, three lines come back.
QStringList PaintCounter::mostPainted(int rows) const
{
    QList<QPair<int, QObject *>> ranked;
    for (auto it = perWidget.cbegin(); it != perWidget.cend(); ++it)
        if (it.key() != m_plot)
            ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList lines;
    for (int i = 0; i < std::min<qsizetype>(rows, ranked.size()); ++i)
        lines.append(QStringLiteral("%1  %2").arg(ranked[i].first, 8).arg(pathOf(ranked[i].second)));
    return lines;
}
