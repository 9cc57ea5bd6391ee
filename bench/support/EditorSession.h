#pragma once

#include "UnitProcess.h"

#include <QString>
#include <QStringList>

#include <memory>

class CMainWindow;
class CWidgetDevice;

// The editor as it runs: resources, style sheet, the main window with all
// its pages, online through the connect button against the emulated unit
// (voxdesk-unit in a process of its own, so that it costs this process
// nothing; started here unless it already runs). One per program, after the
// QApplication.
class EditorSession
{
public:
    EditorSession();
    ~EditorSession();
    EditorSession(const EditorSession &) = delete;
    EditorSession &operator=(const EditorSession &) = delete;

    // Empty on success, else what went wrong. With unitLink, on the unit
    // that already listens there: this process then watches no child of
    // its own, as the editor a user starts does not.
    QString start(const QString &unitLink = {});
    // Starts; on failure says why on the error output, after the program's name.
    bool startOrSay(const char *program, const QString &unitLink = {});
    CMainWindow *window() const { return m_window.get(); }
    CWidgetDevice *panel() const;
    // Clicks a button found by name within a widget and lets what it starts run.
    bool click(QObject *within, const char *objectName);
    // The same within the channel tool bar and the tool bar.
    bool clickChannel(const char *objectName);
    bool clickTool(const char *objectName);

private:
    std::unique_ptr<UnitProcess> m_unit;
    std::unique_ptr<CMainWindow> m_window;
};

// The argument after option in a benchmark editor's arguments (--unit LINK:
// where its unit already listens); empty when none is given.
QString argumentAfter(const QStringList &arguments, const QString &option);

// Runs the event loop for ms milliseconds.
void runEventLoopFor(int ms);

// Unless a platform is chosen, the offscreen one when there is no display.
// Returns the platform's name. Call before the QApplication.
QString choosePlatform();
