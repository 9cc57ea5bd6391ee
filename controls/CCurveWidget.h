#pragma once

#include "CHoverPoint.h"
#include "WidgetBackdrop.h"

#include <QList>
#include <QVector>
#include <QWidget>

class QPainter;

class IAUDIOCURVE;

// Shows curves on top of each other (the last on top) and draggable markers
// (the first, the active one, on top), and reports what the mouse does to the
// markers. Owns neither curves nor markers.
class CCurveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCurveWidget(QWidget* parent = nullptr);

    QList<IAUDIOCURVE*> curveList;
    QList<CHoverPoint*> hoverList;

    // Moves the curve to the top, dimming the one it replaces there.
    void setActiveCurve(IAUDIOCURVE* curve);
    // Moves the marker to the front and marks it active.
    void setActiveHoverPoint(CHoverPoint* point);
    CHoverPoint* draggedPoint() const { return m_draggedPoint; }
    // Has what changed since the last call repainted: the parts of curves
    // and markers that differ, everything when the curves were reordered.
    void updateChanges();
    // Paints a copy of what lies beneath it first, so that a repaint of the
    // plot repaints nothing beneath it; the copy is taken once a part of the
    // plot repaints alone. Off, it is see-through.
    void setBackdropKept(bool kept);
    // Paints the markers, the first on top, and the readouts of the active
    // ones over them.
    void paintMarkers(QPainter& painter, const QRegion& area) const;
    // Where each active marker's readout shows, in hoverList order.
    QVector<QRect> readoutBoxes() const;

signals:
    void hoverActived(CHoverPoint* pHoverPoint);
    void hoverMoved(CHoverPoint* pHoverPoint);
    void hoverWheelUp(CHoverPoint* pHoverPoint);
    void hoverWheelDown(CHoverPoint* pHoverPoint);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // First visible marker, in list order, whose hit box holds the point.
    CHoverPoint* pointAt(const QPoint& pos) const;
    // What a readout keeps clear of: every shown marker, and the parts of
    // the plot that widgets above it hide.
    QVector<QRect> readoutBlockers() const;

    CHoverPoint* m_draggedPoint = nullptr;
    bool m_backdropKept = false;
    bool m_repaintedInPart = false;
    WidgetBackdrop m_backdrop;
    const bool m_hideMarkers = false;
    // The curves and markers as of the last updateChanges.
    QList<IAUDIOCURVE*> m_reportedCurves;
    struct ReportedMarker {
        const CHoverPoint* point;
        CHoverPoint as;
    };
    QVector<ReportedMarker> m_reportedMarkers;
    // The readouts as of the last updateChanges, and as last painted.
    QVector<QRect> m_reportedReadouts;
    QVector<QRect> m_paintedReadouts;
};
