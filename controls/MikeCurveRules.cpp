#include "MikeCurveRules.h"

#include "HandleBox.h"


#include <algorithm>

namespace {
// The line through (0, 168) and (168, 0): output = input + 24.
int ceilingAt(int x) { return 168 - x; }
// The neighbour bounds alone let a pointer far left of the plot push the
// first point below it, and crowded points above it; the page's scale ends
// at the plot's edges.
int insidePlot(int y) { return std::clamp(y, 0, MikeCurveRules::PlotSize); }
} // namespace

MikeCurveRules::Points MikeCurveRules::initialPoints()
{
    Points points;
    for (int i = 0; i < 5; ++i)
        points[i] = QPoint(30 + 30 * i, 162 - 30 * i);
    points[5] = QPoint(PlotSize, 0);
    return points;
}

int MikeCurveRules::hitPoint(const Points& points, QPoint pos)
{
    int hit = NoPoint;
    for (int i = 0; i < int(points.size()); ++i) {
        if (HandleBox::hit(points[i], PlotSize).contains(pos))
            hit = i;
    }
    return hit;
}

QPoint MikeCurveRules::dragPointer(QPoint pos)
{
    return QPoint(pos.x(), std::max(pos.y(), ceilingAt(pos.x())));
}

bool MikeCurveRules::movePoint(Points& points, int n, QPoint pos)
{
    int x = pos.x();
    int y = std::max(std::min(pos.y(), PlotSize), ceilingAt(x));
    if (n == 0) {
        if (x <= 0)
            x = 2;
        x = std::min(x, points[1].x() - 2);
        points[0] = QPoint(x, insidePlot(std::max(y, points[1].y())));
        return true;
    }
    if (n >= 1 && n <= 4) {
        const QPoint right = points[n + 1];
        const QPoint left = points[n - 1];
        x = std::min(x, right.x() - 2);
        y = std::max(y, right.y());
        // The left neighbour's bounds come last and win when the neighbours
        // crowd each other.
        x = std::max(x, left.x() + 2);
        y = std::min(y, left.y() - 2);
        points[n] = QPoint(x, insidePlot(y));
        return true;
    }
    if (n == 5) {
        // The last point stays on the right edge.
        y = std::min(y, points[4].y());
        points[5] = QPoint(PlotSize, std::max(y, 0));
        return true;
    }
    return false;
}
