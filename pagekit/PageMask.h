#pragma once

#include <QObject>

class QWidget;

// Lets a page that lies over other panels take the mouse only where it shows
// something: its mask is the union of its shown children, computed again
// whenever a child is shown, hidden, moved, resized, added or removed (lock
// covers come and go with the lock flags). Owned by the page.
class PageMask : public QObject
{
    Q_OBJECT
public:
    static void attach(QWidget *page);

    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PageMask(QWidget *page);
    void watch(QObject *child);

    QWidget *m_page;
};
