/*
 * Fills a panel with its window colour and draws its style's picture on top, from an event filter
 * that sees each paint event ahead of the panel.
 */
#include "OpaquePanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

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

bool OpaquePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::Paint) {
        QPainter painter(m_panel);
        painter.fillRect(static_cast<QPaintEvent *>(event)->rect(), m_panel->palette().window());
        QStyleOption option;
        option.initFrom(m_panel);
        m_panel->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, m_panel);
    }
    // Not consumed: the panel's own painting still follows, over this background.
    return false;
}
