// Baseline for the start-up and idle benchmarks: one empty fixed-size
// window. With `--tick MS` a timer that does nothing runs at that period:
// the floor of an editor that must wake that often.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.setFixedSize(1014, 700);
    w.setWindowTitle(QStringLiteral("minimal"));
    w.show();
    QTimer tick;
    if (argc > 2 && std::strcmp(argv[1], "--tick") == 0) {
        QObject::connect(&tick, &QTimer::timeout, [] {});
        tick.start(std::max(1, std::atoi(argv[2])));
    }
    return app.exec();
}
