#pragma once

#include <QImage>
#include <QPoint>

class QWidget;

// A picture of what lies beneath a widget, as its window paints it: each
// ancestor's own background and painting, from the window down, and on each
// level the widgets stacked below. A widget that copies it first and then
// paints itself covers its whole rectangle, so Qt can take it for opaque and
// stop its repaints at it. Taken afresh when the widget has moved within its
// window or changed size; a change of look beneath it (style, palette) must
// be told by forget().
class WidgetBackdrop
{
public:
    const QImage &of(const QWidget *widget);
    void forget() { m_picture = QImage(); }

private:
    QImage m_picture;
    QPoint m_inWindow;
};
