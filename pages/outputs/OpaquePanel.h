#pragma once

#include <QImage>
#include <QObject>
#include <QStyle>

class QPainter;
class QStyleOption;
class QWidget;

// Has a styled panel paint its whole background itself, so that Qt takes it
// for opaque: a repaint of one of its controls then stops at the panel
// instead of repainting every widget beneath it up to the window. For panels
// whose style sheet picture covers them whole; where none does, the panel
// shows the window colour. A panel painted whole, or painted first after it
// is shown (the window's own first paint leaves out the opaque controls on
// it), draws its background straight away; once a part of it repaints alone
// (a control within it), the background is drawn into a picture, again when
// the panel's size, state, palette or style changes, and copied where a
// repaint needs it. A panel that is never repainted in part keeps no
// picture. Owned by the panel.
class OpaquePanel : public QObject
{
public:
    static void attach(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OpaquePanel(QWidget *panel);
    const QImage &picture();
    void drawBackground(QPainter &painter, const QStyleOption &option) const;

    QWidget *m_panel;
    QImage m_picture;
    // What the picture was drawn with.
    QStyle::State m_state;
    qint64 m_paletteKey = 0;
    bool m_firstPaintAfterShow = true;
};
