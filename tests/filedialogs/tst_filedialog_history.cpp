#include "FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {
// Made before the application object: Qt's settings paths are taken from
// the environment once, at their first use.
std::unique_ptr<QTemporaryDir> fakeHome;
}

// The editor keeps no settings, and Qt's file dialog keeps none for it:
// with the home folder pointing at an empty place, showing and closing
// the dialogs creates nothing there.
class TestFileDialogHistory : public QObject
{
    Q_OBJECT
private slots:
    void dialogsLeaveNoFileBehind_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("accept");
        QTest::newRow("open, cancelled") << false << false;
        QTest::newRow("save, chosen") << true << true;
    }

    void dialogsLeaveNoFileBehind()
    {
        QFETCH(bool, save);
        QFETCH(bool, accept);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString name = work.filePath(QStringLiteral("picked.agd"));
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, accept, name] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->deleteLater();
            timer->stop();
            if (!accept) {
                dialog->reject();
                return;
            }
            dialog->selectFile(name);
            static_cast<QDialog *>(dialog)->accept(); // the dialog's own accept, as its button
        });
        timer->start();
        const QString filters = QStringLiteral("全部 (*.agd)");
        const QString chosen = save ? FileDialogs::saveFileName(nullptr, filters)
                                    : FileDialogs::openFileName(nullptr, filters);
        QCOMPARE(chosen, accept ? name : QString());
        QCoreApplication::processEvents();
        const QDir home(fakeHome->path());
        QCOMPARE(home.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(!QDir(home.filePath(QStringLiteral("nowhere"))).exists());
    }
};

int main(int argc, char *argv[])
{
    fakeHome = std::make_unique<QTemporaryDir>();
    if (!fakeHome->isValid())
        return 1;
    // A home that does not exist: Qt would make the whole path.
    qputenv("HOME", QDir(fakeHome->path()).filePath(QStringLiteral("nowhere")).toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    QApplication app(argc, argv);
    TestFileDialogHistory test;
    const int result = QTest::qExec(&test, argc, argv);
    fakeHome.reset();
    return result;
}

#include "tst_filedialog_history.moc"
