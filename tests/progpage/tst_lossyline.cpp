// The program page's flows on a line that loses or delays replies: they
// finish with the session kept, and a unit that stops answering is still
// found out.
#include "FlowPace.h"
#include "FormDeviceSetup.h"
#include "FormProg.h"
#include "FormSystemSetup.h"
#include "ILinkSession.h"
#include "OnlineUnit.h"
#include "ProgPageSupport.h"
#include "QuestionAnswerer.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
constexpr int ReadEntry = 0xF6;
constexpr int ProgramsOffset = 192;
constexpr int Programs = 45;
constexpr int OneLostIn = 10;
constexpr int OneGarbledIn = 20;

enum class Flow { PageRead, UnitSave, UnitLoad, ProgramsLoad };
}
Q_DECLARE_METATYPE(Flow)

class TestLossyLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
        m_setup = m_unit.host().make<FormDeviceSetup>();
        m_system = m_unit.host().make<FormSystemSetup>();
        m_page = m_unit.host().make<FormProg>();
        new FlowPace(0.05, m_page.get());
        m_files = new FileChooser(m_page.get());
        m_page->setSetupPages(m_setup.get(), m_system.get());
        keepWarnings(m_page.get(), m_unit.device(), m_warnings, m_busiestBox);
        m_unit.device()->broadcastTimeOut(); // enables the whole-unit buttons
        m_session = dynamic_cast<ILinkSession *>(m_unit.device());
        QVERIFY(m_session);
    }

    void cleanupTestCase()
    {
        m_page.reset();
        m_system.reset();
        m_setup.reset();
        m_unit.stop();
    }

    void init()
    {
        m_unit.drain();
        m_warnings.clear();
    }

    void cleanup()
    {
        m_unit.unit().setLostReplies(0);
        m_unit.unit().setRandomFault(unitemu::Fault::Mangle, 0);
        m_unit.unit().clearFaults();
    }

    // One reply in ten lost at random (or one in twenty garbled), seed
    // after seed: each flow gets all it asked for, a load leaves the unit
    // holding the file and names nothing, and the session is kept
    // throughout. A whole-unit file takes half a minute a seed on the line's
    // own timing, so those rows run two seeds unless VOXDESK_LOSSY_SEEDS asks
    // for more (20 before a change to the link is merged, with
    // QTEST_FUNCTION_TIMEOUT raised to match). The reads and the loads are
    // two functions, each within the test library's time for one.
    void flowsFinishOnALossyLine_data()
    {
        addFlowColumns();
        QTest::newRow("program page read") << Flow::PageRead << 1 << std::max(askedSeeds(), 20) << false;
        QTest::newRow("whole-unit save") << Flow::UnitSave << 101 << fileSeeds() << false;
        QTest::newRow("whole-unit save, garbled") << Flow::UnitSave << 401 << fileSeeds() << true;
    }
    void flowsFinishOnALossyLine() { runSeeds(); }

    void loadsFinishOnALossyLine_data()
    {
        addFlowColumns();
        QTest::newRow("whole-unit load") << Flow::UnitLoad << 201 << fileSeeds() << false;
        QTest::newRow("all-programs load") << Flow::ProgramsLoad << 301 << fileSeeds() << false;
    }
    void loadsFinishOnALossyLine() { runSeeds(); }

    // Entry replies 80 to 300 ms late, each after the exchange that asked
    // for it has stopped listening: every one still counts.
    void lateEntryRepliesAreTaken()
    {
        m_unit.unit().setSeed(7);
        m_unit.unit().setReplyDelayMs(80, 300);
        m_unit.unit().setFault(unitemu::Fault::LateReply, ReadEntry);
        QVERIFY(m_page->readAllEntries());
        for (int p = 1; p <= Programs; ++p)
            QVERIFY2(!m_page->entryUnknown(p), qPrintable(QString::number(p)));
        for (int p = 1; p <= FormProg::UserPrograms; ++p)
            QCOMPARE(!m_page->userTable()->item(p - 1, 1)->icon().isNull(), m_unit.unit().programUsed(p));
        QCOMPARE(m_page->presetTable()->item(14, 1)->text(), QStringLiteral("Effect 15"));
        QVERIFY(m_warnings.isEmpty());
        QVERIFY(m_unit.device()->isOnline());
    }

    // Last: it ends the session. A unit that stops answering in the middle
    // of the page's read is offline within about three seconds.
    void unitThatStopsAnsweringIsOfflineSoon()
    {
        QElapsedTimer since;
        m_unit.unit().setSilentAfter(10);
        QTimer watch;
        watch.setInterval(2);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!since.isValid() && m_unit.unit().isSilent())
                since.start();
        });
        watch.start();
        QVERIFY(!m_page->readAllEntries());
        QTRY_VERIFY_WITH_TIMEOUT(!m_unit.device()->isOnline(), 5000);
        QVERIFY(since.isValid());
        QVERIFY2(since.elapsed() <= 3000, qPrintable(QString::number(since.elapsed())));
        m_unit.unit().setSilentAfter(-1);
    }

private:
    static int askedSeeds() { return qEnvironmentVariableIntValue("VOXDESK_LOSSY_SEEDS"); }
    static int fileSeeds() { return askedSeeds() > 0 ? askedSeeds() : 2; }

    static void addFlowColumns()
    {
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<int>("firstSeed");
        QTest::addColumn<int>("seeds");
        QTest::addColumn<bool>("garbled");
    }

    void runSeeds()
    {
        QFETCH(Flow, flow);
        QFETCH(int, firstSeed);
        QFETCH(int, seeds);
        QFETCH(bool, garbled);
        for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            const QByteArray where = "seed " + QByteArray::number(seed);
            const std::uint32_t lost = m_session->lostSessions();
            m_unit.unit().setSeed(unsigned(seed));
            if (garbled)
                m_unit.unit().setRandomFault(unitemu::Fault::Mangle, OneGarbledIn);
            else
                m_unit.unit().setLostReplies(OneLostIn);
            run(flow, seed);
            m_unit.unit().setLostReplies(0);
            m_unit.unit().setRandomFault(unitemu::Fault::Mangle, 0);
            m_unit.drain();
            if (QTest::currentTestFailed())
                QFAIL(where.constData());
            QVERIFY2(m_unit.device()->isOnline() && m_session->lostSessions() == lost, where.constData());
            QVERIFY2(m_warnings.isEmpty(), qPrintable(where + ": " + m_warnings.join(QLatin1Char('\n'))));
            m_warnings.clear();
        }
    }

    void run(Flow flow, int seed)
    {
        switch (flow) {
        case Flow::PageRead:
            QVERIFY(m_page->readAllEntries());
            for (int p = 1; p <= Programs; ++p)
                QVERIFY2(!m_page->entryUnknown(p), qPrintable(QString::number(p)));
            break;
        case Flow::UnitSave: {
            const QString path = m_dir.filePath(QStringLiteral("unit%1.adf").arg(seed));
            m_files->chooseNext({path, QStringLiteral("整机数据文件 (*.adf)")});
            click("btn_allsavefile");
            QCOMPARE(readAll(path).mid(ProgramsOffset), unitPrograms(m_unit.unit(), 1, Programs));
            break;
        }
        case Flow::UnitLoad:
        case Flow::ProgramsLoad: {
            const bool whole = flow == Flow::UnitLoad;
            const int programs = whole ? Programs : FormProg::UserPrograms;
            QByteArray file(whole ? ProgramsOffset : 0, '\0');
            // Most slots hold a program, some are empty: both writes and deletes go.
            for (int n = 1; n <= programs; ++n)
                file += patternedImage(std::uint8_t(n + seed), emptySlot(n) ? 0 : 1);
            const QString path = m_dir.filePath(whole ? QStringLiteral("load%1.adf").arg(seed)
                                                      : QStringLiteral("load%1.agd").arg(seed));
            writeAll(path, file);
            m_files->chooseNext({path, QString()});
            // The user programs' file goes from their tab.
            m_page->selectProgram(1);
            click(whole ? "btn_allopenfile" : "btn_openfile");
            const QByteArray images = file.mid(whole ? ProgramsOffset : 0);
            for (int n = 1; n <= programs; ++n) {
                const QByteArray image = images.mid((n - 1) * 512, 512);
                const QByteArray where = "program " + QByteArray::number(n) + ": " + m_warnings.join(' ').toUtf8();
                if (emptySlot(n))
                    QVERIFY2(!m_unit.unit().programUsed(n), where.constData());
                else
                    QVERIFY2(unitPrograms(m_unit.unit(), n, 1) == image, where.constData());
            }
            break;
        }
        }
    }

    // The slots a load's file leaves empty; the last preset keeps its
    // name for the later rows.
    static bool emptySlot(int program) { return program % 9 == 4; }

    void click(const char *name)
    {
        QPushButton *b = m_page->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    OnlineUnit m_unit;
    std::unique_ptr<FormDeviceSetup> m_setup;
    std::unique_ptr<FormSystemSetup> m_system;
    std::unique_ptr<FormProg> m_page;
    ILinkSession *m_session = nullptr;
    FileChooser *m_files = nullptr; // the page's
    QuestionAnswerer m_questions;
    QStringList m_warnings;
    int m_busiestBox = 0;
};

QTEST_MAIN(TestLossyLine)
#include "tst_lossyline.moc"
