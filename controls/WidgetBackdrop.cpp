/*
 * Paints what lies under a widget into a cached image. On a cache miss it collects the ancestors,
 * then paints from the window down, each level followed by the siblings below the path, so later
 * layers cover earlier ones.
 */
#include "WidgetBackdrop.h"

#include <QPainter>
#include <QWidget>

namespace {
// Renders the part of `source` (in the widget's window) beneath `widget`
// where it lands in the widget.
void renderBeneath(QWidget *source, const QWidget *widget, QPainter &painter, QWidget::RenderFlags flags)
{
    const QWidget *window = widget->window();
    // The widget's corner in the source's own coordinates: a widget at (30, 20) and a source at
    // (10, 5) in the window give (20, 15).
    const QPoint at = source->mapFrom(window, widget->mapTo(window, QPoint()));
    const QRegion part = QRegion(QRect(at, widget->size())) & source->rect();
    if (!part.isEmpty())
        source->render(&painter, part.boundingRect().topLeft() - at, part, flags);
}
}

const QImage &WidgetBackdrop::of(const QWidget *widget)
{
    const QPoint inWindow = widget->mapTo(widget->window(), QPoint());
    const qreal ratio = widget->devicePixelRatioF();
    if (!m_picture.isNull() && inWindow == m_inWindow && m_picture.devicePixelRatio() == ratio
        && m_picture.size() == widget->size() * ratio)
        return m_picture;

    m_inWindow = inWindow;
    // Sized in device pixels: 100 by 40 at ratio 2 makes 200 by 80, still painted in widget
    // coordinates.
    m_picture = QImage(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    // Qt paints the window's colour beneath everything; an ancestor below
    // the window paints only what it draws itself.
    QWidget::RenderFlags flags = QWidget::DrawWindowBackground;
    QList<QWidget *> levels;
    for (QWidget *w = widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        levels.prepend(w);
    for (int i = 0; i < levels.size(); ++i) {
        QWidget *level = levels[i];
        const QObject *onTheWay = i + 1 < levels.size() ? levels[i + 1] : widget;
        renderBeneath(level, widget, painter, flags);
        flags = {};
        for (QObject *child : level->children()) {
            // children() runs in stacking order, so from the branch holding the widget on,
            // everything lies at or above it.
            if (child == onTheWay)
                break;
            auto *below = qobject_cast<QWidget *>(child);
            if (below && below->isVisible() && !below->isWindow())
                renderBeneath(below, widget, painter, QWidget::DrawChildren);
        }
    }
    return m_picture;
}
