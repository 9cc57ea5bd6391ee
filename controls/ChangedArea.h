#pragma once

#include <QPolygon>
#include <QRegion>

// Where a picture differs after one of its strokes moved: worked out from
// the points alone, so that only that part is redrawn and repainted.
namespace ChangedArea {
// The pixels a polyline (stroked, and filled if so drawn) can change when it
// goes from `before` to `after`, point by point: around every moved point,
// from its neighbours on either side in both lines, `margin` wider. Both
// lines have the same number of points.
QRegion betweenPolylines(const QPolygon& before, const QPolygon& after, int margin);
}
