// Baseline for the start-up benchmark: one empty fixed-size window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.setFixedSize(1014, 700);
    w.setWindowTitle(QStringLiteral("minimal"));
    w.show();
    return app.exec();
}
