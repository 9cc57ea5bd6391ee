#include "CHALDENQ.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    QApplication app(argc, argv);
    appObject = new CHALDENQ;
    QWidget w;
    w.setFixedSize(1014, 700);
    w.setWindowTitle(QStringLiteral("4通道专业级卡拉OK处理器"));
    w.show();
    return app.exec();
}
