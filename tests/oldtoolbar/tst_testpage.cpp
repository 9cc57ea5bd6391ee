/*
 * Builds FormMike pages in one shared host and checks their fixed layout, the bytes their write
 * button puts in a file, and the warnings that a failed write brings up. A callback on the host's
 * message boxes notes title and text as one string in m_warnings and closes the box, so a case can
 * write first and read the warnings afterwards. The data folder is a temporary one, emptied before
 * each case.
 */
#include "CLocalDevice.h"
#include "FileSizeLimit.h"
#include "FormMike.h"
#include "ListenerHost.h"
#include "QRotarySlider.h"
#include "WarningObserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestTestPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings << box->windowTitle() + QLatin1Char('|') + box->text();
                // The accept waits for the event loop, so the box is not closed from within the
                // callback. With the box as context, the call is dropped if the box is gone by
                // then.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_host.widget());
        // The data folder follows XDG_DATA_HOME, read at each lookup.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    }
    void init()
    {
        m_warnings.clear();
        // Removing the tree takes the temporary folder itself with it, so the folder has to be
        // made again.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void formAndKnob()
    {
        const auto page = m_host.make<FormMike>();
        QCOMPARE(page->size(), QSize(551, 364));
        auto *table = page->findChild<QTableWidget *>(QStringLiteral("EQTable"));
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 5);
        QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("新建列"));
        QCOMPARE(page->knob()->objectName(), QStringLiteral("verticalSlider"));
        QCOMPARE(page->knob()->orientation(), Qt::Vertical);
        page->setKnobSkin(1);
        QCOMPARE(page->knob()->skinIndex, 1);
    }

    void writesTheFixedFile()
    {
        QVERIFY(FormMike::testFilePath().startsWith(m_dir.path()));
        QVERIFY(FormMike::testFilePath().endsWith(QStringLiteral("/aaff.txt")));
        const auto page = m_host.make<FormMike>();
        auto *write = page->findChild<QPushButton *>(QStringLiteral("pushButton"));
        write->click();
        write->click();
        QFile file(FormMike::testFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The pairs of i and j, from 0,0 to 4,9, make 100 bytes. The button was clicked twice, so
        // a write that appended would leave 200 bytes and fail the comparison.
        QByteArray expected;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 10; ++j)
                expected.append(char(i)).append(char(j));
        QCOMPARE(file.readAll(), expected);
        QVERIFY(m_warnings.isEmpty());
    }

    // A data folder that cannot be made: a warning naming the file and the
    // folder that could not be made, no file.
    void unwritableFolderWarns()
    {
        const QString folder = QFileInfo(FormMike::testFilePath()).absolutePath();
        // Only the folder's parent is made. A plain file then takes the folder's own name, so
        // creating the folder has to fail.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto page = m_host.make<FormMike>();
        QVERIFY(!page->writeTestFile());
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings.first(), QStringLiteral("Write File|Cannot write file %1: the folder %2 could not be created.")
                                         .arg(FormMike::testFilePath(), folder));
        QVERIFY(!QFile::exists(FormMike::testFilePath()));
    }

    // A full disk: the earlier file keeps its bytes and the write is reported.
    void fullDiskKeepsTheOldFile()
    {
        QDir().mkpath(QFileInfo(FormMike::testFilePath()).absolutePath());
        const QByteArray old(300, 'o');
        {
            // The scope closes the file, which flushes the 300 bytes before the page writes to the
            // same path.
            QFile file(FormMike::testFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        const auto page = m_host.make<FormMike>();
        bool written = true;
        {
            // 16 bytes are fewer than the 100 the page writes, so the write cannot complete. The
            // scope confines the limit to this one write.
            FileSizeLimit full(16);
            QVERIFY(full.isSet());
            written = page->writeTestFile();
        }
        QVERIFY(!written);
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_warnings.first(), QStringLiteral("Write File|Cannot write file %1: File too large.").arg(FormMike::testFilePath()));
        QFile file(FormMike::testFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // The old file must be alone in the folder: a failed write may not leave a partial or
        // temporary file beside it.
        QCOMPARE(QDir(QFileInfo(FormMike::testFilePath()).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("aaff.txt")});
    }

    void closeHides()
    {
        const auto page = m_host.make<FormMike>();
        page->show();
        page->findChild<QPushButton *>(QStringLiteral("btnclose"))->click();
        QVERIFY(page->isHidden());
    }

private:
    QTemporaryDir m_dir;
    QStringList m_warnings;
    // Every case builds its own page in the one host: the host's observer
    // sees their boxes.
    CLocalDevice m_device;
    // Takes the address of m_device, which is declared first so that it is built before the host
    // and outlives it.
    const ListenerHost m_host{&m_device};
};

QTEST_MAIN(TestTestPage)
#include "tst_testpage.moc"
