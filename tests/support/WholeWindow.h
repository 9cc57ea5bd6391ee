/*
 * Opens the main window on an emulated unit whose port is still closed, and accepts each warning
 * box after keeping its text. open() must succeed before panel() is used, since the window exists
 * from then until close().
 */
#pragma once

#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "LabelTables.h"
#include "OnlineUnit.h"
#include "StartUp.h"
#include "WarningObserver.h"

#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>

// The editor as it starts, its whole main window on the emulated unit, with
// every warning it shows answered and kept.
class WholeWindow
{
public:
    bool open()
    {
        Q_INIT_RESOURCE(voxdesk);
        if (!online.start(false))
            return false;
        LabelTables::ensureBuilt();
        window = std::make_unique<CMainWindow>(nullptr, programStyleSheet());
        new WarningObserver(
            [this](QMessageBox *box) {
                warnings << box->text();
                // Queued, so the box is accepted after this handler returns, and dropped if the
                // box is gone by then.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            window.get());
        startUp(*window);
        return QTest::qWaitForWindowExposed(window.get());
    }

    void close()
    {
        window.reset();
        online.stop();
    }

    CWidgetDevice *panel() const { return window->findChild<CWidgetDevice *>(); }

    OnlineUnit online;
    std::unique_ptr<CMainWindow> window;
    QStringList warnings;
};
