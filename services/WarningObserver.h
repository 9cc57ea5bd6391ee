#pragma once

#include <QObject>

#include <functional>

class QMessageBox;
class QWidget;

// Sees every warning box just before it runs (so that a test can read it and
// close it): the boxes over the window (or widget) that owns it, or every
// box when the application owns it. The program owns none.
class WarningObserver : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<void(QMessageBox *box)>;

    explicit WarningObserver(Function observe, QObject *owner = nullptr);

    void observe(QMessageBox *box) const;

    // The observer of a box over `widget`: one owned by the widget or a
    // widget it lies in, else one the application owns; null when none is.
    static const WarningObserver *of(const QWidget *widget);

private:
    Function m_observe;
};
