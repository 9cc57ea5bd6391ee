#pragma once

#include <memory>
#include <QBasicTimer>
#include <QMainWindow>

class WindowContext;

namespace Ui {
class MainWindow;
}

// The fixed-size main window. Its 50 ms timer is the program's only
// heartbeat, and while a long flow runs (busy level above 2) it keeps the
// mouse away from every widget of the program.
class CMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // With a style sheet, the whole program wears it from the start, every
    // window it opens included: each widget is styled once as it is made,
    // not again when a sheet lands on the tree.
    explicit CMainWindow(QWidget *parent = nullptr, const QString &styleSheet = QString());
    ~CMainWindow() override;

    static constexpr int TickMs = 50;
    Ui::MainWindow *form() const { return m_ui.get(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // A close asked for from outside the window (a signal): as the user's
    // close, and every open dialog is dismissed so that nothing waits.
    void closeFromOutside();

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private slots:
    void on_widget_destroyed();
    void on_widget_destroyed(QObject *);

private:
    std::unique_ptr<Ui::MainWindow> m_ui;
    // What the window hands its pages, the device they show included.
    WindowContext *m_context = nullptr;
    QBasicTimer m_tick;
    bool m_closingFromOutside = false;
    bool m_sayingGoodbye = false;
};
