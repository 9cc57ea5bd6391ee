#include "ChangedArea.h"

#include <QRect>
#include <QVector>

#include <algorithm>

namespace {
// Neighbouring pieces are joined into one rectangle up to this width: a
// few rectangles, each about as tall as the change it covers.
constexpr int PieceWidth = 16;

QRect around(const QPolygon& line, int i)
{
    const int first = std::max(0, i - 1);
    const int last = std::min(int(line.size()) - 1, i + 1);
    QRect box(line[first], line[first]);
    for (int k = first + 1; k <= last; ++k)
        box |= QRect(line[k], line[k]);
    return box;
}
}

QRegion ChangedArea::betweenPolylines(const QPolygon& before, const QPolygon& after, int margin)
{
    QRegion area;
    QRect piece;
    for (int i = 0; i < after.size() && i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        const QRect box = (around(before, i) | around(after, i)).adjusted(-margin, -margin, margin, margin);
        if (piece.isValid() && box.left() <= piece.right() + 1 && (piece | box).width() <= PieceWidth) {
            piece |= box;
            continue;
        }
        if (piece.isValid())
            area += piece;
        piece = box;
    }
    if (piece.isValid())
        area += piece;
    return area;
}
