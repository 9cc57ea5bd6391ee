#pragma once

#include <QObject>

#include <functional>

class QMessageBox;
class QWidget;

// Sees every warning box over one window just before it runs, so that a test
// can read it and close it: a test's stand-in (WindowContext). The program
// has none.
class WarningObserver : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<void(QMessageBox *box)>;

    // Sees the boxes over the window `window` lies in (its WindowContext)
    // while it lives, owned by `window`.
    WarningObserver(Function observe, QWidget *window);

    void observe(QMessageBox *box) const;

private:
    Function m_observe;
};
