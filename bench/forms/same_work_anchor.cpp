// The start-up benchmark's same-work anchor: the forms-only anchor's window
// (see StartWindow) with what the editor draws into it before its first
// paint (see StartScreen): the response plot from the editor's plot classes,
// the status pictures and the button faces.
#include "StartScreen.h"
#include "StartWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    QApplication app(argc, argv);
    StartWindow window;
    StartScreen screen(window);
    window.show();
    return app.exec();
}
