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
    if (!curveList.isEmpty()) {
        IAUDIOCURVE* top = curveList.last();
        top->setFillOpacity(DimFill);
        top->setLineOpacity(DimLine);
        top->render();
    }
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
    hoverList.removeAll(point);
    point->active = true;
    hoverList.prepend(point);
}

CHoverPoint* CCurveWidget::pointAt(const QPoint& pos) const
{
    for (CHoverPoint* point : hoverList) {
        if (point->visible && point->contains(pos.x(), pos.y()))
            return point;
    }
    return nullptr;
}

void CCurveWidget::updateChanges()
{
    const QRect everything = rect();
    QRegion change;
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
    for (int i = 0; i < std::max<int>(markers, m_reportedMarkers.size()); ++i) {
        const ReportedMarker* before = i < m_reportedMarkers.size() ? &m_reportedMarkers[i] : nullptr;
        const CHoverPoint* now = i < markers ? hoverList[i] : nullptr;
        if (before && now && before->point == now && before->as.paintsLike(*now))
            continue;
        if (before)
            change += before->as.paintedArea(font);
        if (now)
            change += now->paintedArea(font);
    }
    m_reportedMarkers.clear();
    for (int i = 0; i < markers; ++i)
        m_reportedMarkers.append({hoverList[i], *hoverList[i]});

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
    if (m_backdropKept && m_repaintedInPart)
        PictureCopy::onto(painter, event->region(), m_backdrop.of(this));
    for (IAUDIOCURVE* curve : curveList)
        curve->paint(&painter);
    if (m_hideMarkers)
        return;
    // Text is laid out even where it is clipped away: markers wholly outside
    // the repainted part are left out.
    const QFontMetrics font(this->font());
    const QRegion& area = event->region();
    for (auto it = hoverList.crbegin(); it != hoverList.crend(); ++it) {
        if (area.intersects((*it)->paintedArea(font)))
            (*it)->paint(&painter);
    }
}

void CCurveWidget::mousePressEvent(QMouseEvent* event)
{
    if (!hoverList.isEmpty())
        hoverList.first()->active = false;
    CHoverPoint* hit = pointAt(event->position().toPoint());
    if (!hit)
        return;
    m_draggedPoint = hit;
    hit->active = true;
    emit hoverActived(hit);
}

void CCurveWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_draggedPoint)
        return;
    const QPoint pos = event->position().toPoint();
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
    if (!hit || !hit->active)
        return;
    if (event->angleDelta().y() > 0)
        emit hoverWheelUp(hit);
    else
        emit hoverWheelDown(hit);
}
