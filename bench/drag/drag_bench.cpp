// Cost of dragging a band marker of the response graph: the editor online
// against the emulated unit, a marker held and moved by synthetic mouse
// events at a steady rate. Prints processor time (% of one core) and how
// often the plot and the spin boxes were painted.
//   bench-drag [seconds] [moves-per-second]      (defaults 10 and 60)
#include "CCurveWidget.h"
#include "CHoverPoint.h"
#include "CWidgetDevice.h"
#include "CWidgetGraph.h"
#include "EditorSession.h"
#include "ProcessLoad.h"

#include <QAbstractSpinBox>
#include <QHash>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int DefaultSeconds = 10;
constexpr int DefaultRate = 60;
constexpr double TargetCpuPercent = 30.0;
constexpr double SweepSeconds = 2.0;

// Counts paints of the plot, of spin boxes and of everything else.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *plot) : m_plot(plot) {}
    int plot = 0;
    int spinBoxes = 0;
    int others = 0;
    QHash<QObject *, int> perWidget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++perWidget[watched];
            if (watched == m_plot)
                ++plot;
            else if (qobject_cast<QAbstractSpinBox *>(watched) || qobject_cast<QAbstractSpinBox *>(watched->parent()))
                ++spinBoxes;
            else
                ++others;
        }
        return false;
    }

private:
    QWidget *m_plot;
};

// "page/panel/widget (Class)" for the report.
QString pathOf(QObject *o)
{
    QString path = QStringLiteral("%1 (%2)").arg(o->objectName(), QString::fromLatin1(o->metaObject()->className()));
    for (QObject *p = o->parent(); p && p->parent(); p = p->parent())
        path.prepend(p->objectName() + QLatin1Char('/'));
    return path;
}

void printMostPainted(const QHash<QObject *, int> &perWidget, QObject *plot)
{
    QList<QPair<int, QObject *>> ranked;
    for (auto it = perWidget.cbegin(); it != perWidget.cend(); ++it)
        if (it.key() != plot)
            ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("most painted besides the plot:\n");
    for (int i = 0; i < std::min<qsizetype>(8, ranked.size()); ++i)
        std::printf("%8d  %s\n", ranked[i].first, qPrintable(pathOf(ranked[i].second)));
}

void sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}
}

int main(int argc, char *argv[])
{
    const QString platform = choosePlatform();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultSeconds;
    const int rate = argc > 2 ? std::max(1, std::atoi(argv[2])) : DefaultRate;

    EditorSession session;
    const QString error = session.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench-drag: %s\n", qPrintable(error));
        return 1;
    }
    session.clickChannel("btnmike");
    runEventLoopFor(1000);

    CWidgetGraph *graph = session.panel()->form()->widget_curve;
    auto *plot = graph->findChild<CCurveWidget *>(QStringLiteral("widgetCurve"));
    CHoverPoint *marker = graph->bandMarker(3);
    const QPoint start(marker->x, marker->y);
    PaintCounter paints(plot);
    app.installEventFilter(&paints);

    sendMouse(plot, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    if (plot->draggedPoint() != marker) {
        std::fprintf(stderr, "bench-drag: the press at (%d, %d) did not take the marker\n", start.x(), start.y());
        return 1;
    }
    int moves = 0;
    QElapsedTimer clock;
    QTimer mover;
    mover.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        // Sweeps right and left over a third of the plot, and up and down.
        const double phase = 2.0 * M_PI * double(clock.elapsed()) / 1000.0 / SweepSeconds;
        const QPoint at(start.x() + int(150.0 * std::sin(phase)), plot->height() / 2 + int(60.0 * std::sin(2.0 * phase)));
        sendMouse(plot, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        ++moves;
    });

    const LoadSample before = ProcessLoad::self();
    clock.start();
    mover.start(1000 / rate);
    runEventLoopFor(seconds * 1000);
    mover.stop();
    const LoadSample after = ProcessLoad::self();
    sendMouse(plot, QEvent::MouseButtonRelease, plot->mapFromGlobal(QCursor::pos()), Qt::LeftButton, Qt::NoButton);
    app.removeEventFilter(&paints);

    const Load load = ProcessLoad::between(before, after);
    std::printf("dragging band 4 of the microphone for %d s at %d moves/s, platform %s\n", seconds, rate,
                qPrintable(platform));
    std::printf("%-26s %10s %8s %12s %12s %12s\n", "program", "CPU %", "moves", "plot paints", "spin paints",
                "other paints");
    std::printf("%-26s %10.1f %8d %12d %12d %12d\n", "voxdesk (online)", load.cpuPercent, moves, paints.plot,
                paints.spinBoxes, paints.others);
    std::printf("target: <= %.0f %% of one core: %s\n", TargetCpuPercent,
                load.cpuPercent <= TargetCpuPercent ? "met" : "NOT met");
    printMostPainted(paints.perWidget, plot);
    return 0;
}
