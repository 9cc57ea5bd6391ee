// bench-drag-editor [--unit LINK]: the editor online against the emulated
// unit on its microphone page, dragged by bench-drag. With --unit, on the
// unit already listening at LINK, started apart as a user starts it.
#include "CCurveWidget.h"
#include "CWidgetDevice.h"
#include "CWidgetGraph.h"
#include "DragTarget.h"
#include "EditorSession.h"

#include <QApplication>

namespace {
constexpr int DraggedBand = 3;
constexpr int SettleMs = 1000;
}

int main(int argc, char *argv[])
{
    choosePlatform();
    QApplication app(argc, argv);
    EditorSession session;
    if (!session.startOrSay("bench-drag-editor", argumentAfter(app.arguments(), QStringLiteral("--unit"))))
        return 1;
    session.clickChannel("btnmike");
    runEventLoopFor(SettleMs);
    CWidgetGraph *graph = session.panel()->form()->widget_curve;
    DragTarget target(graph->findChild<CCurveWidget *>(QStringLiteral("widgetCurve")), graph->bandMarker(DraggedBand));
    target.announce();
    return app.exec();
}
