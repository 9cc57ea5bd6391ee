/*
 * Filters a panel's events to paint its background ahead of the panel's own painting. A paint
 * event either draws the style directly or copies the affected region from a cached picture. Show
 * and style-change events just adjust the state that the next paint event reads.
 */
#include "OpaquePanel.h"

#include "PictureCopy.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <utility>

void OpaquePanel::attach(QWidget *panel)
{
    new OpaquePanel(panel);
}

OpaquePanel::OpaquePanel(QWidget *panel)
    : QObject(panel), m_panel(panel)
{
    // Qt no longer draws the styled background of such a widget: we do.
    panel->setAttribute(Qt::WA_OpaquePaintEvent);
    panel->installEventFilter(this);
}

const QImage &OpaquePanel::picture()
{
    QStyleOption option;
    option.initFrom(m_panel);
    const qreal ratio = m_panel->devicePixelRatioF();
    // The picture is kept in device pixels, so a 300 x 200 panel at ratio 1.5 needs 450 x 300. A
    // change of ratio, state or palette makes it stale even at the same size.
    if (!m_picture.isNull() && m_picture.size() == m_panel->size() * ratio && m_picture.devicePixelRatio() == ratio
        && option.state == m_state && option.palette.cacheKey() == m_paletteKey)
        return m_picture;
    m_state = option.state;
    m_paletteKey = option.palette.cacheKey();
    m_picture = QImage(m_panel->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    QPainter painter(&m_picture);
    drawBackground(painter, option);
    return m_picture;
}

void OpaquePanel::drawBackground(QPainter &painter, const QStyleOption &option) const
{
    // Source mode overwrites what was there, which matters because a new QImage starts with
    // undefined pixels. The styled background is then blended over this opaque fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(m_panel->rect(), m_panel->palette().window());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_panel->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, m_panel);
}

bool OpaquePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_panel)
        return false;
    if (event->type() == QEvent::Paint) {
        const QRegion &area = static_cast<QPaintEvent *>(event)->region();
        QPainter painter(m_panel);
        const bool first = std::exchange(m_firstPaintAfterShow, false);
        // Once a picture exists, even full repaints copy from it.
        if (m_picture.isNull() && (first || area == QRegion(m_panel->rect()))) {
            QStyleOption option;
            option.initFrom(m_panel);
            drawBackground(painter, option);
        }
        else
            PictureCopy::onto(painter, area, picture());
    } else if (event->type() == QEvent::Show) {
        m_firstPaintAfterShow = true;
    } else if (event->type() == QEvent::StyleChange) {
        // The checks in picture() do not cover the style, so the picture is dropped here.
        m_picture = QImage();
    }
    // Returning false lets the panel handle the event too, so its own painting lands on top of the
    // background.
    return false;
}
