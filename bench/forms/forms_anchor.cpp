// The start-up benchmark's forms-only anchor: the editor's main window from
// its own compiled forms, resources and style sheet, the pages hidden as at
// start (see StartWindow). Custom controls without a form, the response plot
// among them, are their Qt base classes; nothing is drawn into them.
#include "StartWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    QApplication app(argc, argv);
    StartWindow window;
    window.show();
    return app.exec();
}
