#include "Dialogsec.h"
#include "FileAnswerer.h"
#include "FormDeviceSetup.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "OnlineUnit.h"
#include "WarningObserver.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <iterator>
#include <memory>
#include <sys/stat.h>

// A FIFO, a device or a folder picked in a file dialog: every loader refuses
// it at once with its wrong-file message, nothing blocks and nothing reaches
// the unit; every saver refuses a FIFO with its write warning and leaves it
// as it was.
namespace {
enum class Page { Programs, Setup, System, Logo };

// Each loader: where it is started and its message for a wrong file (%1:
// the path picked).
struct Loader
{
    const char *name;
    Page page;
    const char *slot;
    const char *warning;
};
const Loader loaders[] = {
    {"program", Page::Programs, "on_btn_openfile_clicked", "读文件|文件错误."},
    {"whole unit", Page::Programs, "on_btn_allopenfile_clicked", "读文件|文件错误."},
    {"setup", Page::Setup, "on_btnopen_clicked", "Read File|file size is error"},
    {"infrared", Page::System, "on_btn_fileopen_clicked", "Read File|file size is error"},
    {"rs232", Page::System, "on_btn_open_rs232_clicked", "Read File|file size is error"},
    {"logo", Page::Logo, "on_btnfileopen_clicked", "Read File|Cannot read file %1: not a regular file."},
};

// Each saver: where it is started (its warning is the same for all).
struct Saver
{
    const char *name;
    Page page;
    const char *slot;
};
const Saver savers[] = {
    {"program", Page::Programs, "on_btn_savefile_clicked"},
    {"whole unit", Page::Programs, "on_btn_allsavefile_clicked"},
    {"report", Page::Programs, "on_btn_outtext_clicked"},
    {"setup", Page::Setup, "on_btnsave_clicked"},
    {"infrared", Page::System, "on_btn_filesave_clicked"},
    {"rs232", Page::System, "on_btn_save_rs232_clicked"},
};
}

class TestLoaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
        m_fifo = m_dir.filePath(QStringLiteral("pipe.sgd"));
        QCOMPARE(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
        m_setup = m_unit.host().make<FormDeviceSetup>();
        m_system = m_unit.host().make<FormSystemSetup>();
        m_programs = m_unit.host().make<FormProg>();
        m_logo = m_unit.host().make<Dialogsec>();
        m_programs->setSetupPages(m_setup.get(), m_system.get());
        // Each page is a window of its own in the one host: the host's
        // observer and answerer serve them all.
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings.append(box->windowTitle() + QLatin1Char('|') + box->text());
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_unit.host().widget());
        new FileAnswerer(
            [this](QWidget *, FileDialogs::Mode, const QString &filters) {
                return FileDialogs::Answer{m_picked, filters.section(QLatin1String(";;"), 0, 0)};
            },
            m_unit.host().widget());
        m_unit.drain();
    }

    void cleanupTestCase()
    {
        m_logo.reset();
        m_programs.reset();
        m_system.reset();
        m_setup.reset();
        m_unit.stop();
    }

    void notARegularFile_data()
    {
        QTest::addColumn<int>("loader");
        QTest::addColumn<QString>("picked"); // fifo, device or folder
        for (int i = 0; i < int(std::size(loaders)); ++i)
            for (const char *picked : {"fifo", "device", "folder"})
                QTest::addRow("%s, %s", loaders[i].name, picked) << i << picked;
    }

    void notARegularFile()
    {
        QFETCH(int, loader);
        QFETCH(QString, picked);
        const Loader &l = loaders[loader];
        const QString path = picked == QLatin1String("fifo")     ? m_fifo
                           : picked == QLatin1String("device") ? QStringLiteral("/dev/zero")
                                                                 : m_dir.path();
        m_picked = path;
        m_warnings.clear();
        QVERIFY(QMetaObject::invokeMethod(pages()[int(l.page)], l.slot));
        QString warning = QString::fromUtf8(l.warning);
        if (warning.contains(QLatin1String("%1")))
            warning = warning.arg(path);
        QCOMPARE(m_warnings, QStringList{warning});
        QVERIFY(m_unit.drain().empty());
    }

    void savedOverAFifo_data()
    {
        QTest::addColumn<int>("saver");
        for (int i = 0; i < int(std::size(savers)); ++i)
            QTest::addRow("%s", savers[i].name) << i;
    }

    void savedOverAFifo()
    {
        QFETCH(int, saver);
        const Saver &s = savers[saver];
        m_picked = m_fifo;
        m_warnings.clear();
        QVERIFY(QMetaObject::invokeMethod(pages()[int(s.page)], s.slot));
        QCOMPARE(m_warnings, QStringList{QStringLiteral("Write File|Cannot write file %1: not a regular file.").arg(m_fifo)});
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(m_fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        m_unit.drain();
    }

private:
    std::array<QWidget *, 4> pages() const { return {m_programs.get(), m_setup.get(), m_system.get(), m_logo.get()}; }

    QTemporaryDir m_dir;
    QString m_fifo;
    OnlineUnit m_unit;
    std::unique_ptr<FormDeviceSetup> m_setup;
    std::unique_ptr<FormSystemSetup> m_system;
    std::unique_ptr<FormProg> m_programs;
    std::unique_ptr<Dialogsec> m_logo;
    QStringList m_warnings;
    QString m_picked; // the name the file dialogs answer
};

QTEST_MAIN(TestLoaders)
#include "tst_loaders.moc"
