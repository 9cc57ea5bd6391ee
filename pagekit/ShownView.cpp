/*
 * Runs one callback from two triggers; ticks that pass while the page is hidden are made up for by
 * its Show event.
 */
#include "ShownView.h"

#include <QEvent>
#include <QWidget>

ShownView::ShownView(QWidget *page, std::function<void()> show)
    : m_page(page), m_show(std::move(show))
{
    m_page->installEventFilter(this);
}

void ShownView::tick()
{
    if (m_page->isVisible())
        m_show();
}

bool ShownView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show)
        m_show();
    return false;
}
