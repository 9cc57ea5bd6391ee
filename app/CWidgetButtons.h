#pragma once

#include "CDisplayListener.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class WidgetButtons;
}

// The earlier tool bar: connect, lock, programs, channel copy, the file and
// device menus, help, the output and input link buttons, the communication
// test and About. It keeps its buttons in step with the model on every
// refresh.
class CWidgetButtons : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit CWidgetButtons(QWidget *parent);
    ~CWidgetButtons() override;

    QAction *openAction() const { return m_open; }
    QAction *saveAction() const { return m_save; }
    QAction *searchAction() const { return m_search; }

public slots:
    void on_btnConnect_clicked(bool checked);
    void on_btnLock_clicked();
    void on_btnProg_clicked();
    void on_btnChCopy_clicked();
    void on_btnInLink_clicked(bool checked);
    void on_btnOut1_clicked(bool checked);
    void on_btnOut2_clicked(bool checked);
    void on_btnOut3_clicked(bool checked);
    void on_btnOut4_clicked(bool checked);
    void on_btnOut5_clicked(bool checked);
    void on_btnOut6_clicked(bool checked);
    void on_btnHelp_clicked();
    void on_btnComm_clicked();
    void on_btnDeviceSetup_clicked();
    void on_btnProg_2_clicked();
    void on_btnSystemLock_clicked();
    void on_btnAbout_clicked();
    void openFile();
    void saveFile();
    void searchDevice();
    void onRefresh(int cmd, int arg1, int arg2) override;

private:
    void selectOutput();

    std::unique_ptr<Ui::WidgetButtons> m_ui;
    // Menus have no parent widget, so the tool bar owns them.
    std::unique_ptr<QMenu> m_fileMenu;
    std::unique_ptr<QMenu> m_deviceMenu;
    QAction *m_open = nullptr;
    QAction *m_save = nullptr;
    QAction *m_search = nullptr;
};
