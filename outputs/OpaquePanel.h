#pragma once

#include <QObject>

class QWidget;

// Has a styled panel paint its whole background itself, so that Qt takes it
// for opaque: a repaint of one of its controls then stops at the panel
// instead of repainting every widget beneath it up to the window. For panels
// whose style sheet picture covers them whole; where none does, the panel
// shows the window colour. Owned by the panel.
class OpaquePanel : public QObject
{
public:
    static void attach(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OpaquePanel(QWidget *panel);

    QWidget *m_panel;
};
