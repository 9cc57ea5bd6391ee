#include "FormDeviceSetup.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "ProgramImage.h"
#include "ProgPageSupport.h"
#include "RefreshCode.h"
#include "WarningObserver.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Whether a progress box is shown: nothing may lie over a warning.
bool progressShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
            return true;
    return false;
}

constexpr int ReadChunk = 0xF1;
constexpr int ReadEntry = 0xF6;

// Confirms the setup and table reads of the connect flow, as the setup
// pages do.
class TableReadConfirmer : public IDISPWIDGET
{
public:
    explicit TableReadConfirmer(IDEVICE *device) : m_device(device) { m_device->addDispWidget(this); }
    ~TableReadConfirmer() override { m_device->removeDispWidget(this); }
    void dispRefresh(int cmd, int, int) override
    {
        if (cmd == RefreshCode::SetupBlockRead || cmd == RefreshCode::IrTableRead
            || cmd == RefreshCode::Rs232TableRead)
            m_device->replyMark().set(ReplyMark::Arrived);
    }
    void dispTimeOut() override {}

private:
    IDEVICE *m_device;
};
}

// The tool bar's connect flow and program button with the program page as
// their program reader and directory.
class TestProgramPageConnect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_unit.start(false));
        // The tool bar and the page are windows of their own, in the one
        // host: its observer sees the boxes of both.
        new WarningObserver(
            [this](QMessageBox *box) {
                m_warnings.append(box->windowTitle() + QLatin1Char('|') + box->text()
                                  + (progressShown() ? "|under a progress box" : ""));
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_unit.host().widget());
        m_confirmer = std::make_unique<TableReadConfirmer>(m_unit.device());
        m_setup = m_unit.host().make<FormDeviceSetup>();
        m_system = m_unit.host().make<FormSystemSetup>();
        m_page = m_unit.host().make<FormProg>();
        m_files = new FileChooser(m_page.get());
        m_page->setSetupPages(m_setup.get(), m_system.get());
        m_recorder = std::make_unique<RefreshRecorder>(m_unit.device());
        m_toolBar = m_unit.host().make<FormToolButton>();
        m_toolBar->setMainLink(m_unit.link());
        FormProg *page = m_page.get();
        m_toolBar->setProgramReader([page](int program) { return page->readProgramFromUnit(program); });
        m_toolBar->setEntryReader([page](const std::function<void(int)> &progress,
                                         const std::function<void()> &readsOver) {
            return page->readAllEntries(progress, readsOver);
        });
    }

    void cleanupTestCase()
    {
        m_toolBar.reset();
        m_recorder.reset();
        m_page.reset();
        m_system.reset();
        m_setup.reset();
        m_confirmer.reset();
        m_unit.stop();
    }

    void connectLoadsTheCurrentProgram()
    {
        std::vector<std::uint8_t> image = m_unit.unit().program(0);
        image[300] = 0x5C;
        m_unit.unit().setProgram(0, image);
        QTest::mouseClick(m_toolBar->findChild<QPushButton *>(QStringLiteral("btnConnect")), Qt::LeftButton);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        QCOMPARE(int(m_unit.device()->isOnline()), 1);
        const ProgramImage &live = m_unit.device()->liveImage();
        QCOMPARE(std::vector<std::uint8_t>(live.data(), live.data() + 512), image);
        QCOMPARE(m_recorder->of(RefreshCode::ProgramImageLoaded).size(), std::size_t(1));
    }

    void programButtonFillsTheDirectory()
    {
        QTest::mouseClick(m_toolBar->findChild<QPushButton *>(QStringLiteral("btnDevice")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_page->presetTable()->item(14, 1)->text(), QStringLiteral("Effect 15"),
                                  OnlineUnit::WaitMs);
        QCOMPARE(m_page->userTable()->item(0, 2)->text(), QStringLiteral("User 01"));
        QCOMPARE(m_page->userTable()->item(29, 2)->text(), QStringLiteral("User 30"));
    }

    // Entry replies 150 ms late, while a burst of hot-key edits keeps the
    // queue full: opening the page still lists every program.
    void slowUnitListsEveryEntry()
    {
        reconnect();
        m_unit.unit().setReplyDelayMs(150);
        m_unit.unit().setFault(unitemu::Fault::LateReply, ReadEntry);
        int editsLeft = 60;
        int refused = 0;
        QTimer edits;
        edits.setInterval(2);
        connect(&edits, &QTimer::timeout, this, [&] {
            // Each edit stays until the queue takes it, as a page's pending edit does.
            while (editsLeft > 0) {
                if (!m_unit.device()->sendMainParam(0, 20 + editsLeft % 10)) {
                    ++refused;
                    return;
                }
                --editsLeft;
            }
        });
        edits.start();
        clickDevice();
        edits.stop();
        m_unit.unit().clearFaults();
        QVERIFY(refused > 0);
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        for (int p = 1; p <= 30; ++p)
            QCOMPARE(m_page->userTable()->item(p - 1, 2)->text(), QStringLiteral("User %1").arg(p, 2, 10, QLatin1Char('0')));
        for (int p = 31; p <= 45; ++p)
            QCOMPARE(m_page->presetTable()->item(p - 31, 1)->text(),
                     QStringLiteral("Effect %1").arg(p - 30, 2, 10, QLatin1Char('0')));
    }

    // Entries the unit never gives leave their rows unknown, and the page
    // names them; the next opening reads the directory again.
    void unreadEntriesAreMarkedAndNamed()
    {
        reconnect();
        m_unit.unit().setUnreadableEntries({3, 8, 40});
        clickDevice();
        m_unit.unit().setUnreadableEntries({});
        QCOMPARE(m_warnings, QStringList{QStringLiteral("刷新|程式 3, 8, 40 未能从机器读取.")});
        for (int p : {3, 8, 40})
            QVERIFY(m_page->entryUnknown(p));
        QVERIFY(!m_page->entryUnknown(4));
        QCOMPARE(m_page->userTable()->item(2, 1)->text(), QStringLiteral("?"));
        QCOMPARE(m_page->userTable()->item(2, 2)->text(), QStringLiteral("(未能读取)"));
        QCOMPARE(m_page->presetTable()->item(9, 1)->text(), QStringLiteral("(未能读取)"));

        m_warnings.clear();
        clickDevice();
        QVERIFY(m_warnings.isEmpty());
        QVERIFY(!m_page->entryUnknown(3));
        QCOMPARE(m_page->userTable()->item(2, 2)->text(), QStringLiteral("User 03"));
    }

    // The line lost while the whole unit is being saved: the user hears of
    // it once, from the tool bar, and the old file stays.
    void lossDuringWholeUnitSaveShowsOneBox()
    {
        reconnect();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("unit.adf"));
        writeAll(path, "old");
        m_unit.unit().setFault(unitemu::Fault::HangUp, ReadChunk, 1);
        m_files->chooseNext({path, QString()});
        m_unit.device()->broadcastTimeOut(); // enables the whole-unit buttons
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btn_allsavefile")), Qt::LeftButton);
        m_unit.unit().clearFaults();
        QCOMPARE(int(m_unit.device()->isOnline()), 0);
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY2(m_warnings[0].startsWith(QStringLiteral("连机|")), qPrintable(m_warnings[0]));
        QCOMPARE(readAll(path), QByteArray("old"));
    }

private:
    void clickDevice()
    {
        QTest::mouseClick(m_toolBar->findChild<QPushButton *>(QStringLiteral("btnDevice")), Qt::LeftButton);
    }

    // A new session: its first page opening reads the directory.
    void reconnect()
    {
        auto *connectButton = m_toolBar->findChild<QPushButton *>(QStringLiteral("btnConnect"));
        if (m_unit.device()->isOnline())
            QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_COMPARE(int(m_unit.device()->isOnline()), 0);
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_COMPARE(int(m_unit.device()->isOnline()), 1);
        m_warnings.clear();
    }

    OnlineUnit m_unit;
    std::unique_ptr<TableReadConfirmer> m_confirmer;
    std::unique_ptr<FormDeviceSetup> m_setup;
    std::unique_ptr<FormSystemSetup> m_system;
    std::unique_ptr<FormProg> m_page;
    FileChooser *m_files = nullptr; // the page's
    std::unique_ptr<RefreshRecorder> m_recorder;
    std::unique_ptr<FormToolButton> m_toolBar;
    QStringList m_warnings;
};

QTEST_MAIN(TestProgramPageConnect)
#include "tst_progconnect.moc"
