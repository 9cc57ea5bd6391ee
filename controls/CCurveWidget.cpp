/*
 * Paints curves, then markers, then readouts, and turns mouse input on the markers into signals.
 * Changes to curves and markers reach the screen through updateChanges, which compares them with
 * the snapshots of its last call and requests a repaint of the differing areas; paintEvent then
 * draws within that region. The order of curveList and hoverList decides both what lies on top and
 * which marker a click hits, so the setActive methods reorder those lists.
 */
#include "CCurveWidget.h"

#include "CHoverPoint.h"
#include "IAUDIOCURVE.h"
#include "PictureCopy.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr double DimFill = 0.1;
constexpr double DimLine = 0.15;
constexpr double ActiveFill = 0.5;
constexpr double ActiveLine = 1.0;
}

CCurveWidget::CCurveWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CCurveWidget::setActiveCurve(IAUDIOCURVE* curve)
{
    if (!curve || (!curveList.isEmpty() && curveList.last() == curve))
        return;
    // The former top curve is the one at full opacity, so it alone needs dimming.
    if (!curveList.isEmpty()) {
        IAUDIOCURVE* top = curveList.last();
        top->setFillOpacity(DimFill);
        top->setLineOpacity(DimLine);
        top->render();
    }
    // Removing the curve before appending it keeps a single entry, so it is not painted twice.
    curveList.removeAll(curve);
    curveList.append(curve);
    curve->setFillOpacity(ActiveFill);
    curve->setLineOpacity(ActiveLine);
    curve->render();
}

void CCurveWidget::setActiveHoverPoint(CHoverPoint* point)
{
    if (!point || (!hoverList.isEmpty() && hoverList.first() == point))
        return;
    if (!hoverList.isEmpty())
        hoverList.first()->active = false;
    // The front place is drawn last and hit first, so the active marker wins where markers
    // overlap.
    hoverList.removeAll(point);
    point->active = true;
    hoverList.prepend(point);
}

CHoverPoint* CCurveWidget::pointAt(const QPoint& pos) const
{
    for (CHoverPoint* point : hoverList) {
        // Where it is drawn: moved in from an edge, it is taken there.
        if (point->visible && point->contains(pos.x(), pos.y(), rect()))
            return point;
    }
    return nullptr;
}

void CCurveWidget::updateChanges()
{
    const QRect everything = rect();
    QRegion change;
    // Each curve is asked even if the order changed too, because takeChange also records the state
    // that the next call compares with.
    for (IAUDIOCURVE* curve : curveList)
        change += curve->takeChange(everything);
    if (curveList != m_reportedCurves) {
        m_reportedCurves = curveList;
        change = everything;
    }

    // A marker that moved, changed or changed places in the stacking order
    // is repainted where it was and where it is.
    const QFontMetrics font(this->font());
    const int markers = m_hideMarkers ? 0 : int(hoverList.size());
    // Compares place by place over the longer of the two lists. With three markers reported and
    // two left, the third place has only a former marker, whose old area is then cleared.
    for (int i = 0; i < std::max<int>(markers, m_reportedMarkers.size()); ++i) {
        const ReportedMarker* before = i < m_reportedMarkers.size() ? &m_reportedMarkers[i] : nullptr;
        const CHoverPoint* now = i < markers ? hoverList[i] : nullptr;
        if (before && now && before->point == now && before->as.paintsLike(*now))
            continue;
        if (before)
            change += before->as.paintedArea(font, everything);
        if (now)
            change += now->paintedArea(font, everything);
    }
    m_reportedMarkers.clear();
    // Stores copies, not just pointers: the old area must still be computable after a marker has
    // moved.
    for (int i = 0; i < markers; ++i)
        m_reportedMarkers.append({hoverList[i], *hoverList[i]});
    const QVector<QRect> readouts = m_hideMarkers ? QVector<QRect>() : readoutBoxes();
    // A readout can be pushed aside by another marker or a widget above, so its box is compared
    // apart from its own marker.
    if (readouts != m_reportedReadouts) {
        for (const QRect& r : m_reportedReadouts + readouts)
            change += r;
        m_reportedReadouts = readouts;
    }

    change &= everything;
    if (!change.isEmpty())
        update(change);
}

void CCurveWidget::setBackdropKept(bool kept)
{
    if (kept == m_backdropKept)
        return;
    m_backdropKept = kept;
    m_backdrop.forget();
    // The attribute tells Qt not to paint what lies beneath first. That holds only while
    // paintEvent lays down the kept copy itself, hence the same two conditions as there.
    setAttribute(Qt::WA_OpaquePaintEvent, kept && m_repaintedInPart);
    update();
}

void CCurveWidget::changeEvent(QEvent* event)
{
    // What lies beneath may look different now.
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
        m_backdrop.forget();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void CCurveWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_repaintedInPart && event->region() != QRegion(rect())) {
        // Parts of the plot repaint alone (a drag, a changed curve): from now
        // on a kept copy pays. A plot only ever painted whole with its window
        // takes none.
        m_repaintedInPart = true;
        setAttribute(Qt::WA_OpaquePaintEvent, m_backdropKept);
    }
    // The copy goes first, as it replaces whatever the region held before.
    if (m_backdropKept && m_repaintedInPart)
        PictureCopy::onto(painter, event->region(), m_backdrop.of(this));
    for (IAUDIOCURVE* curve : curveList)
        curve->paint(&painter);
    if (m_hideMarkers)
        return;
    paintMarkers(painter, event->region());
    // Something above the plot moved, so a readout moved without a change
    // of the markers: where it was and where it is are painted again.
    const QVector<QRect> readouts = readoutBoxes();
    if (readouts != m_paintedReadouts) {
        QRegion again;
        for (const QRect& r : m_paintedReadouts + readouts)
            again += r;
        // Recorded before the repaint is requested, so the next paint finds the boxes equal and
        // does not ask again. What this event has already painted is left out of the request.
        m_paintedReadouts = readouts;
        update(again - event->region());
    }
}

void CCurveWidget::paintMarkers(QPainter& painter, const QRegion& area) const
{
    // Text is laid out even where it is clipped away: markers wholly outside
    // the repainted part are left out.
    const QFontMetrics font(this->font());
    const QRect plot = rect();
    // Walks the list backwards so that the first marker is painted last, on top.
    for (auto it = hoverList.crbegin(); it != hoverList.crend(); ++it) {
        if (area.intersects((*it)->paintedArea(font, plot)))
            (*it)->paint(&painter, plot);
    }
    // A second pass over the markers keeps readouts above the markers' pictures.
    const QVector<QRect> boxes = readoutBoxes();
    int box = 0;
    for (const CHoverPoint* point : hoverList) {
        if (!point->showsReadout())
            continue;
        if (area.intersects(boxes[box]))
            point->paintReadout(&painter, boxes[box]);
        // Advances even when the box lies outside the repainted area: readoutBoxes holds one entry
        // per marker that shows a readout, in this same order.
        ++box;
    }
}

QVector<QRect> CCurveWidget::readoutBoxes() const
{
    QVector<QRect> boxes;
    QVector<QRect> blocked;
    bool blockersKnown = false;
    const QFontMetrics font(this->font());
    for (const CHoverPoint* point : hoverList) {
        if (!point->showsReadout())
            continue;
        // Collecting the blockers walks the widget tree, so it is put off until a marker really
        // shows a readout, and done once for them all.
        if (!blockersKnown) {
            blocked = readoutBlockers();
            blockersKnown = true;
        }
        boxes.append(point->readoutBox(font, rect(), blocked));
    }
    return boxes;
}

QVector<QRect> CCurveWidget::readoutBlockers() const
{
    QVector<QRect> blocked;
    const QFontMetrics font(this->font());
    for (const CHoverPoint* point : hoverList) {
        const QRect face = point->paintedArea(font, rect());
        if (!face.isEmpty())
            blocked.append(face);
    }
    // Widgets stacked above the plot or above one of its ancestors, as far
    // as the window; those that let the mouse through draw no solid face.
    for (const QWidget* w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        // Qt keeps child widgets in stacking order, so the siblings after this one lie above it.
        // Climbing to the parent and repeating this finds widgets that cover an ancestor.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (!above || above->isWindow() || above->isHidden()
                || above->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRegion face = above->mask().isEmpty() ? QRegion(above->rect()) : above->mask();
            // The sibling's position is relative to the shared parent, an ancestor of the plot or
            // its direct parent, as mapFrom requires; the result is in plot coordinates.
            const QPoint offset = mapFrom(above->parentWidget(), above->pos());
            for (const QRect& r : face) {
                // A masked widget blocks just the rectangles of its mask, each cut to the plot.
                if (const QRect hidden = r.translated(offset) & rect(); !hidden.isEmpty())
                    blocked.append(hidden);
            }
        }
    }
    return blocked;
}

void CCurveWidget::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the hit test, so a press on an empty spot leaves the front marker inactive
    // and emits nothing.
    if (!hoverList.isEmpty())
        hoverList.first()->active = false;
    CHoverPoint* hit = pointAt(event->position().toPoint());
    if (!hit)
        return;
    // The marker is flagged but keeps its place in the list; moving it to the front is the work of
    // setActiveHoverPoint.
    m_draggedPoint = hit;
    hit->active = true;
    emit hoverActived(hit);
}

void CCurveWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_draggedPoint)
        return;
    const QPoint pos = event->position().toPoint();
    // The centre jumps to the pointer, which may be outside the plot during a drag; drawnCentre
    // moves the picture back in. No repaint is requested here: updateChanges detects the new
    // position.
    m_draggedPoint->x = pos.x();
    m_draggedPoint->y = pos.y();
    emit hoverMoved(m_draggedPoint);
}

void CCurveWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_draggedPoint = nullptr;
}

void CCurveWidget::wheelEvent(QWheelEvent* event)
{
    CHoverPoint* hit = pointAt(event->position().toPoint());
    // The wheel acts on a marker only once it is active, so scrolling across an inactive one
    // changes nothing.
    if (!hit || !hit->active)
        return;
    if (event->angleDelta().y() > 0)
        emit hoverWheelUp(hit);
    else
        emit hoverWheelDown(hit);
}
