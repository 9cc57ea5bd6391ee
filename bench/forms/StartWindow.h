#pragma once

#include "ui_MainWindow.h"

#include <QMainWindow>

// The editor's main window built from the editor's own forms as compiled for
// it, nested the same way (each form class inside another form is a
// stand-in that runs its own form), with the same compiled resources and
// style sheet, the same pages and parts hidden as the editor shows its
// first page, centred as the editor centres it, and none of the program's
// other work. Each anchor compiles it with its own stand-ins.
class StartWindow : public QMainWindow
{
public:
    StartWindow();
    // A widget by object name path from the device panel ("a/b/c").
    QWidget *byPath(const QString &path) const;

private:
    void addStackedOutputPanels();
    void showAsAtStart();

    Ui::MainWindow m_form;
};
