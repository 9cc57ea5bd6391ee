#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What a page shows of the model, kept up to date while the page can be
// seen: on the ticks something raised (a refresh, the line, the locks, an
// edit, the user's input) and when the page says so, and at once when it is
// shown again (before it paints). Hidden pages then cost the tick nothing
// but their sends.
class ShownView : public QObject
{
public:
    ShownView(QWidget *page, std::function<void()> show);

    // On the tick: shows the model's state if the page is visible.
    void tick();
    // What the page shows changed: shown at once if it is visible.
    void changed() { tick(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page;
    std::function<void()> m_show;
};
