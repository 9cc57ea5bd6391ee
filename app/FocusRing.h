#pragma once

#include <QPointer>
#include <QWidget>

// The frame that shows which control has the keyboard focus, in every
// window of the program: drawn inside the control's edge, over its skin
// picture, and letting the mouse through.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    // Follows the focus from now on; once for the program.
    static void install();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusRing();
    void follow(QWidget *now);
};
