#include "CLocalDevice.h"
#include "FileAnswerer.h"
#include "FileDialogs.h"
#include "WindowContext.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

using FileDialogs::Answer;
using FileDialogs::Mode;

namespace {
// Hands the next modal widget of that class to `act`, which must close it;
// one still shown on the next look gets `act` again, since a file dialog
// may not take an answer before its folder has been read. The watch ends
// with `owner` (else the application), if none comes.
template <typename Modal>
void onNextModal(const std::function<void(Modal *)> &act, QObject *owner = nullptr)
{
    auto *timer = new QTimer(owner ? owner : QCoreApplication::instance());
    timer->setInterval(10);
    auto handled = std::make_shared<QPointer<Modal>>();
    auto found = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, handled, found] {
        if (!*found) {
            *handled = qobject_cast<Modal *>(QApplication::activeModalWidget());
            *found = !handled->isNull();
        }
        if (*handled && (*handled)->isVisible())
            act(*handled);
        if (*found && (!*handled || !(*handled)->isVisible())) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void onNextFileDialog(const std::function<void(QFileDialog *)> &act)
{
    onNextModal<QFileDialog>(act);
}

// Answers the next question box over `dialog` with Yes or No and keeps its text.
void answerNextQuestion(QFileDialog *dialog, bool yes, QString *text)
{
    onNextModal<QMessageBox>(
        [yes, text](QMessageBox *box) {
            *text = box->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        },
        dialog);
}
}

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void suffixRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("result");
        QTest::newRow("none typed") << "/d/one" << "device Files (*.yvf)" << "/d/one.yvf";
        QTest::newRow("own suffix kept") << "/d/one.txt" << "Effect Excel File(*.xls)" << "/d/one.txt";
        QTest::newRow("other case kept") << "/d/one.SGD" << "single program File (*.sgd)" << "/d/one.SGD";
        QTest::newRow("first of several patterns") << "/d/logo" << "pictures (*.bmp *.jpg)" << "/d/logo.bmp";
        QTest::newRow("chinese filter") << "/d/r" << "效果Excel文件(*.xls)" << "/d/r.xls";
        QTest::newRow("dot only in the folder") << "/d.x/one" << "All program Files (*.agd)" << "/d.x/one.agd";
        QTest::newRow("filter without suffix") << "/d/one" << "All Files (*)" << "/d/one";
        QTest::newRow("no filter") << "/d/one" << "" << "/d/one";
        QTest::newRow("cancelled") << "" << "device Files (*.yvf)" << "";
    }

    void suffixRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, result);
        QCOMPARE(FileDialogs::withFilterSuffix(name, filter), result);
    }

    // Only a save name gets the suffix; an answer without a filter counts as
    // the first one, which is where the dialog starts.
    void answersGoThroughTheRule()
    {
        const QString filters = QStringLiteral("single effect File (*.sed);;All effect Files (*.aed)");
        QList<Mode> modes;
        QStringList seen;
        Answer next{QStringLiteral("/d/fx"), QStringLiteral("All effect Files (*.aed)")};
        const auto window = WindowContext::host(&m_device);
        const FileAnswerer answerer(
            [&](QWidget *, Mode mode, const QString &f) {
                modes << mode;
                seen << f;
                return next;
            },
            window.get());
        QCOMPARE(FileDialogs::saveFileName(window.get(), filters), QStringLiteral("/d/fx.aed"));
        QCOMPARE(FileDialogs::openFileName(window.get(), filters), QStringLiteral("/d/fx"));
        next.selectedFilter.clear();
        QCOMPARE(FileDialogs::saveFileName(window.get(), filters), QStringLiteral("/d/fx.sed"));
        next.fileName.clear();
        QCOMPARE(FileDialogs::saveFileName(window.get(), filters), QString());
        QCOMPARE(modes, (QList<Mode>{Mode::Save, Mode::Open, Mode::Save, Mode::Save}));
        QCOMPARE(seen, QStringList(4, filters));
    }

    // The answerer given to a window answers for every widget in it and in
    // the hidden hosts that share its context, the newest one given while
    // it lives; a widget in no window context, or none, gets the dialog.
    void windowsAnswererAnswers()
    {
        const auto named = [](const char *name) {
            return [name](QWidget *, Mode, const QString &) { return Answer{QLatin1String(name), QString()}; };
        };
        const auto opened = [](QWidget *parent) { return FileDialogs::openFileName(parent, QStringLiteral("*.yvf")); };
        const auto window = WindowContext::host(&m_device);
        auto *page = new QWidget(window.get());
        auto *field = new QWidget(page);
        const auto hidden = WindowContext::host(WindowContext::of(window.get()));
        const FileAnswerer windows(named("window"), window.get());
        QCOMPARE(opened(field), QStringLiteral("window"));
        QCOMPARE(opened(hidden.get()), QStringLiteral("window"));
        {
            const FileAnswerer pages(named("page"), page);
            QCOMPARE(opened(field), QStringLiteral("page"));
            QCOMPARE(opened(window.get()), QStringLiteral("page"));
        }
        QCOMPARE(opened(field), QStringLiteral("window"));

        QWidget other;
        for (QWidget *outside : {&other, static_cast<QWidget *>(nullptr)}) {
            bool asked = false;
            onNextFileDialog([&asked](QFileDialog *d) {
                asked = true;
                static_cast<QDialog *>(d)->reject();
            });
            QCOMPARE(opened(outside), QString());
            QVERIFY(asked);
        }
    }

    // The dialog itself: caption, filters and kind as asked, and the suffix
    // of the filter the user picked.
    void dialogSavesWithThePickedFilter()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString typed = dir.filePath(QStringLiteral("report"));
        QString caption;
        QStringList filters;
        int accept = -1;
        onNextFileDialog([&](QFileDialog *d) {
            caption = d->windowTitle();
            filters = d->nameFilters();
            accept = int(d->acceptMode());
            d->selectNameFilter(d->nameFilters().last());
            d->selectFile(typed);
            // The name as typed: the folder's late listing may clear it.
            if (auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(typed);
            static_cast<QDialog *>(d)->accept();
        });
        const QString path = FileDialogs::saveFileName(
            nullptr, QStringLiteral("Effect txt File (*.txt);;Effect Excel File(*.xls)"), QStringLiteral("Save"));
        QCOMPARE(path, typed + QStringLiteral(".xls"));
        QCOMPARE(caption, QStringLiteral("Save"));
        QCOMPARE(filters, (QStringList{QStringLiteral("Effect txt File (*.txt)"), QStringLiteral("Effect Excel File(*.xls)")}));
        QCOMPARE(accept, int(QFileDialog::AcceptSave));
    }

    // A name typed without a suffix gets the picked filter's, and the
    // dialog asks before replacing exactly that file.
    void dialogAsksAboutTheFileReallyWritten_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("replace");  // the answer to the question
        QTest::addColumn<QString>("asked");  // empty: no question
        QTest::addColumn<QString>("result"); // empty: nothing chosen
        QTest::newRow("single, kept") << "bk.sgd" << 0 << false << "bk.sgd" << "";
        QTest::newRow("single, replaced") << "bk.sgd" << 0 << true << "bk.sgd" << "bk.sgd";
        QTest::newRow("all picked, other kind exists") << "bk.sgd" << 1 << false << "" << "bk.agd";
        QTest::newRow("all picked, kept") << "bk.agd" << 1 << false << "bk.agd" << "";
    }

    void dialogAsksAboutTheFileReallyWritten()
    {
        QFETCH(QString, existing);
        QFETCH(int, filter);
        QFETCH(bool, replace);
        QFETCH(QString, asked);
        QFETCH(QString, result);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile old(dir.filePath(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QString question;
        onNextFileDialog([&](QFileDialog *d) {
            d->setDirectory(dir.path());
            d->selectNameFilter(d->nameFilters().at(filter));
            // Typed as the user would, into the dialog's name field.
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QTest::keyClicks(name, QStringLiteral("bk"));
            answerNextQuestion(d, replace, &question);
            static_cast<QDialog *>(d)->accept();
            if (d->isVisible())
                static_cast<QDialog *>(d)->reject();
        });
        const QString path = FileDialogs::saveFileName(
            nullptr, QStringLiteral("单个预置文件(*.sgd);;全部预置文件 (*.agd)"));
        QCOMPARE(path, result.isEmpty() ? QString() : dir.filePath(result));
        QCOMPARE(question.isEmpty(), asked.isEmpty());
        if (!asked.isEmpty())
            QVERIFY2(question.startsWith(asked + QLatin1Char(' ')), qPrintable(question));
    }

    void dialogOpensOnlyExistingFiles()
    {
        int mode = -1;
        int accept = -1;
        onNextFileDialog([&](QFileDialog *d) {
            mode = int(d->fileMode());
            accept = int(d->acceptMode());
            static_cast<QDialog *>(d)->reject();
        });
        QCOMPARE(FileDialogs::openFileName(nullptr, QStringLiteral("device Files (*.yvf)")), QString());
        QCOMPARE(mode, int(QFileDialog::ExistingFile));
        QCOMPARE(accept, int(QFileDialog::AcceptOpen));
    }

    // The list reads as on a Chinese desktop whatever the locale: sizes in
    // 字节, dates in numbers.
    void listShowsChineseForms()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.yvf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(64, '\0')) == 64);
        file.close();
        QString size, date;
        onNextFileDialog([&](QFileDialog *d) {
            d->setDirectory(dir.path());
            auto *list = d->findChild<QTreeView *>(QStringLiteral("treeView"));
            QTRY_VERIFY(list && list->model()->rowCount(list->rootIndex()) == 1);
            const QModelIndex row = list->model()->index(0, 0, list->rootIndex());
            size = row.siblingAtColumn(1).data().toString();
            date = row.siblingAtColumn(3).data().toString();
            static_cast<QDialog *>(d)->reject();
        });
        FileDialogs::openFileName(nullptr, QStringLiteral("device Files (*.yvf)"));
        QCOMPARE(size, QStringLiteral("64 字节"));
        QVERIFY2(!date.isEmpty() && !date.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(date));
    }

private:
    // What the windows the stand-ins are given to show.
    CLocalDevice m_device;
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
