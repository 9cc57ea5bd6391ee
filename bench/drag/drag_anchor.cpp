// bench-drag-anchor: the drag benchmark's same-work anchor window (see
// DragAnchorWindow), dragged by bench-drag like the editor.
#include "DragAnchorWindow.h"
#include "DragTarget.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int DraggedBand = 3;
constexpr int SettleMs = 1000;
}

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    QApplication app(argc, argv);
    DragAnchorWindow window(DraggedBand);
    window.setWindowTitle(QStringLiteral("drag anchor"));
    window.show();
    DragTarget target(window.plot(), window.bandMarker(DraggedBand));
    QTimer::singleShot(SettleMs, &target, &DragTarget::announce);
    return app.exec();
}
