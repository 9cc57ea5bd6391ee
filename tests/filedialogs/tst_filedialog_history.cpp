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
    // Qt saves the dialog's state when the dialog goes, however it was
    // answered; both kinds of dialog the editor shows.
    void dialogsLeaveNoFileBehind_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    void dialogsLeaveNoFileBehind()
    {
        QFETCH(bool, save);
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        timer.start();
        const QString filters = QStringLiteral("全部 (*.agd)");
        const QString chosen = save ? FileDialogs::saveFileName(nullptr, filters)
                                    : FileDialogs::openFileName(nullptr, filters);
        QCOMPARE(chosen, QString());
        QCoreApplication::processEvents();
        const QDir home(fakeHome->path());
        QCOMPARE(home.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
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
