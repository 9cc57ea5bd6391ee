/*
 * Draws a marker with its label and finds a place for its readout. Drawing, hit testing and area
 * calculation share drawnCentre, which shifts a marker near an edge into the plot without changing
 * its stored position. The plot widget uses paintedArea and paintsLike to decide what to repaint,
 * and passes the box from readoutBox to paintReadout.
 */
#include "CHoverPoint.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <array>

namespace {
// The readout's ground: dark enough for its blue text to read at better
// than 4.5 : 1 whatever curve lies beneath.
const QColor ReadoutGround(10, 18, 32);
const QColor ReadoutEdge(44, 74, 112);
const QColor ReadoutText(15, 143, 235);
constexpr int ReadoutPadX = 5;
constexpr int ReadoutPadY = 3;
// From the marker's centre to the readout: clear of its picture.
constexpr int ReadoutGap = 15;
// When no place next to the marker is free, the plot is searched this coarsely.
constexpr int SearchStep = 8;

// Ground covered by two blocked rectangles counts twice, which is enough for ranking places; 0
// means free. Rectangles that do not meet add 0.
int overlap(const QRect& box, const QVector<QRect>& blocked)
{
    int area = 0;
    for (const QRect& b : blocked) {
        const QRect common = box & b;
        area += common.width() * common.height();
    }
    return area;
}

// Left and top are corrected last, so a box too large for the plot keeps its top left corner
// visible. In a plot from 0 to 99, a box 120 wide ends up with its left at 0.
QRect movedInside(QRect box, const QRect& plot)
{
    if (box.right() > plot.right())
        box.moveRight(plot.right());
    if (box.bottom() > plot.bottom())
        box.moveBottom(plot.bottom());
    if (box.left() < plot.left())
        box.moveLeft(plot.left());
    if (box.top() < plot.top())
        box.moveTop(plot.top());
    return box;
}
} // namespace

QImage CHoverPoint::picture(const QString& path)
{
    static QHash<QString, QImage> decoded;
    auto it = decoded.constFind(path);
    // Each path is decoded once, and a failed load is remembered as a null image. The returned
    // copies share their pixels and cache key, which paintsLike compares.
    if (it == decoded.constEnd())
        it = decoded.insert(path, QImage(path));
    return *it;
}

bool CHoverPoint::contains(int px, int py, const QRect& plot) const
{
    const QPoint centre = drawnCentre(plot);
    const int left = centre.x() - height / 2;
    const int top = centre.y() - height / 2;
    return px >= left && px <= left + width && py >= top && py <= top + height;
}

QRect CHoverPoint::labelBox(QPoint centre) const
{
    return QRect(centre.x() - 10, centre.y() - 10, 20, 20);
}

// Where paint puts the marker's picture.
QRect CHoverPoint::imageRect(QPoint centre) const
{
    // A missing picture gives a null rectangle, which adds nothing when united with the label box.
    if (active)
        return m_activeImage.isNull() ? QRect() : QRect(centre - QPoint(10, 10), m_activeImage.size());
    return m_inactiveImage.isNull() ? QRect() : QRect(centre - QPoint(13, 12), m_inactiveImage.size());
}

QPoint CHoverPoint::drawnCentre(const QRect& plot) const
{
    const QPoint at(x, y);
    if (plot.isNull())
        return at;
    const QRect face = imageRect(at) | labelBox(at);
    // Shifts by the amount the picture or label sticks out. Without a picture, x = 5 puts the
    // label's left at -5, so in a plot starting at 0 the centre is drawn at 10. Left and top win
    // if the marker is larger than the plot.
    const QPoint into(face.left() < plot.left() ? plot.left() - face.left()
                                                : std::min(0, plot.right() - face.right()),
                      face.top() < plot.top() ? plot.top() - face.top() : std::min(0, plot.bottom() - face.bottom()));
    return at + into;
}

void CHoverPoint::paint(QPainter* painter, const QRect& plot) const
{
    if (hidden || !visible)
        return;
    const QPoint centre = drawnCentre(plot);
    const QImage& image = active ? m_activeImage : m_inactiveImage;
    if (!image.isNull())
        painter->drawImage(imageRect(centre).topLeft(), image);
    painter->setPen(labelColor);
    painter->drawText(labelBox(centre), Qt::AlignCenter, label);
}

// Must cover whatever paint draws: the plot repaints and skips markers by this area, so a smaller
// one would leave remains behind. The readout is not part of it.
QRect CHoverPoint::paintedArea(const QFontMetrics& font, const QRect& plot) const
{
    if (hidden || !visible)
        return {};
    // Glyphs may reach a little past the box the label is laid out in.
    constexpr int InkMargin = 2;
    const QPoint centre = drawnCentre(plot);
    const QRect box = labelBox(centre);
    return imageRect(centre)
        | (box | font.boundingRect(box, Qt::AlignCenter, label)).adjusted(-InkMargin, -InkMargin, InkMargin, InkMargin);
}

bool CHoverPoint::paintsLike(const CHoverPoint& o) const
{
    const bool shown = !hidden && visible;
    if (shown != (!o.hidden && o.visible))
        return false;
    // Two markers that are both not shown look the same, whatever their other fields hold.
    if (!shown)
        return true;
    return x == o.x && y == o.y && active == o.active && label == o.label && labelColor == o.labelColor
        && (active ? m_activeImage.cacheKey() == o.m_activeImage.cacheKey()
                   : m_inactiveImage.cacheKey() == o.m_inactiveImage.cacheKey());
}

QString CHoverPoint::readoutText() const
{
    // The filters' texts end in empty lines that would only stretch the ground.
    QString text = infoText;
    // Text made of line ends alone becomes empty, and showsReadout then reports no readout.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool CHoverPoint::showsReadout() const
{
    return active && !hidden && visible && !readoutText().isEmpty();
}

// Tries eight places around the marker and returns the first free one, then falls back to a search
// over the whole plot. If nothing is free, the result is the least covered place found.
QRect CHoverPoint::readoutBox(const QFontMetrics& font, const QRect& plot, const QVector<QRect>& blocked) const
{
    const QSize text = font.boundingRect(QRect(0, 0, 4096, 4096), Qt::AlignCenter, readoutText()).size();
    const QSize size = text + QSize(2 * ReadoutPadX, 2 * ReadoutPadY);
    const QPoint c = drawnCentre(plot);
    // The + 1 accounts for QRect's inclusive right edge: with the centre at 100 and a width of 40,
    // left is 46 and the box ends at 85, exactly the gap away.
    const int right = c.x() + ReadoutGap, left = c.x() - ReadoutGap - size.width() + 1;
    const int below = c.y() + ReadoutGap, above = c.y() - ReadoutGap - size.height() + 1;
    const int middleY = c.y() - size.height() / 2, middleX = c.x() - size.width() / 2;
    // Beside the marker first, below right as the eye reads on.
    const std::array<QPoint, 8> near = {QPoint(right, below), QPoint(right, above), QPoint(left, below),
                                        QPoint(left, above),  QPoint(right, middleY), QPoint(left, middleY),
                                        QPoint(middleX, below), QPoint(middleX, above)};
    QRect best;
    int bestOverlap = -1;
    for (const QPoint& at : near) {
        // Moved inside before it is measured, since the shift may push the box onto the marker it
        // was meant to clear.
        const QRect box = movedInside(QRect(at, size), plot);
        const int o = overlap(box, blocked);
        if (o == 0)
            return box;
        if (bestOverlap < 0 || o < bestOverlap) {
            best = box;
            bestOverlap = o;
        }
    }
    // Crowded: the free place nearest the marker, or the least covered one.
    const auto distance = [c](const QRect& box) { return (box.center() - c).manhattanLength(); };
    // A box that fits exactly still gets one try: in a plot from 0 to 159, a height of 160 passes
    // at top 0. A larger box skips the search and keeps the best of the eight places.
    for (int top = plot.top(); top + size.height() <= plot.bottom() + 1; top += SearchStep) {
        for (int l = plot.left(); l + size.width() <= plot.right() + 1; l += SearchStep) {
            const QRect box(QPoint(l, top), size);
            const int o = overlap(box, blocked);
            // Less overlap wins first and distance only breaks ties, so a free place far away
            // beats a covered one nearby.
            if (o < bestOverlap || (o == bestOverlap && distance(box) < distance(best))) {
                best = box;
                bestOverlap = o;
            }
        }
    }
    return best;
}

void CHoverPoint::paintReadout(QPainter* painter, const QRect& box) const
{
    // The pen and brush set here must not carry over to what is painted next.
    painter->save();
    painter->setPen(ReadoutEdge);
    painter->setBrush(ReadoutGround);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay within the box that gets repainted.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(ReadoutText);
    painter->drawText(box, Qt::AlignCenter, readoutText());
    painter->restore();
}
