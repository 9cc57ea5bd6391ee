/*
 * Drives the export from the button click to the finished file, with an emulated unit at the other
 * end of the line. A known image is stored in the unit as program 33, the page selects that row,
 * and a timer fills in the file dialog while the click is still running. The file must then equal
 * the report made directly from the stored image.
 */
#include "OnlineUnit.h"

#include "FormProg.h"
#include "ParameterReport.h"
#include "ProgramImage.h"
#include "WarningObserver.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The report button of the program page on the real road: the program of
// the selected row is read from the emulated unit and reported.
class TestReportRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
    }

    void cleanupTestCase()
    {
        m_unit.stop();
    }

    void reportsTheSelectedProgram()
    {
        ProgramImage stored;
        stored.markValid();
        stored.setValue(ProgramImageLayout::Field::ReverbType, 4);
        stored.setValue(ProgramImageLayout::Field::MicVolume, 40);
        stored.setValue(ProgramImageLayout::Field::SubHighPassFreqSing, 238);
        // The unit gets a copy of the bytes, so the image has to be complete by now.
        m_unit.unit().setProgram(33, std::vector<std::uint8_t>(stored.bytes().begin(), stored.bytes().end()));

        const auto page = m_unit.host().make<FormProg>();
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings << box->text();
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            page.get());
        page->selectProgram(33);
        const QString path = m_dir.filePath(QStringLiteral("program33"));

        // The save dialog: type a name without a suffix on the spreadsheet filter.
        QTimer timer;
        // The click below doesn't return while the dialog is open, so the timer is started first
        // and polls until the dialog is the active modal window.
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, [&] {
            if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                files->selectNameFilter(files->nameFilters().last());
                files->selectFile(path);
                // accept is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog *>(files)->accept();
            }
        });
        timer.start();
        page->findChild<QPushButton *>(QStringLiteral("btn_outtext"))->click();
        timer.stop();

        QCOMPARE(m_warnings, QStringList());
        QFile file(path + QStringLiteral(".xls"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ParameterReport::fileBytes(stored));
    }

private:
    QTemporaryDir m_dir;
    OnlineUnit m_unit;
    QStringList m_warnings;
};

QTEST_MAIN(TestReportRoad)
#include "tst_report_road.moc"
