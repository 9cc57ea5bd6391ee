#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What a page shows of the model, kept up to date on the tick only while the
// page can be seen, and brought up to date at once when it is shown again
// (before it paints). Hidden pages then cost the tick nothing but their sends.
class ShownView : public QObject
{
public:
    ShownView(QWidget *page, std::function<void()> show);

    // On the tick: shows the model's state if the page is visible.
    void tick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page;
    std::function<void()> m_show;
};
