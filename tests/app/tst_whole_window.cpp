/*
 * Runs one main window through a whole session on the emulated unit by clicking its real buttons,
 * then checks the frames the unit logged and the warnings the window collected. The slots share
 * m_app and build on each other: Qt Test runs them in the order they are declared, the first
 * connects, the middle ones need that link still up, and the last takes it down. Moving a slot or
 * running one alone changes the state it starts from.
 */
#include "CHALDENQ.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "FormChTool.h"
#include "FormProg.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ProtocolCommandTable.h"
#include "WholeWindow.h"

#include <QPushButton>
#include <QTest>

#include <memory>

// The whole main window on the emulated unit: every page listens at once, so
// a connect (which loads the playing program into every page) and a walk
// over every page must neither warn nor send what nobody edited.
class TestWholeWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_app.open());
    }

    void cleanupTestCase()
    {
        m_app.close();
    }

    void connectLoadsTheProgramIntoEveryPage()
    {
        click(toolBar(), "btnConnect");
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 1, 15000);
        QCOMPARE(m_app.warnings, QStringList());
        // Drops the traffic of the load itself, so that the check below counts just what the
        // following ticks add.
        m_app.online.unit().clearFrames();
        // Ticks after the load send nothing: the pages took the values as their own.
        const auto sent = m_app.online.tickUntilQuiet(6);
        // The message reads the first frame, and front() on an empty vector is undefined, so it
        // falls back to 0 when nothing was sent.
        QVERIFY2(sent.empty(), qPrintable(QStringLiteral("%1 requests, first command 0x%2")
                                              .arg(sent.size())
                                              .arg(sent.empty() ? 0 : sent.front().command, 2, 16)));
    }

    void everyPageShowsAndTicksQuietly()
    {
        const char *const buttons[] = {"btnmike", "btnmusic", "btnsub", "btncenter", "btnsurround", "btnmain"};
        for (const char *name : buttons) {
            click(panel()->form()->formchtool, name);
            device()->broadcastTimeOut();
        }
        for (const char *name : {"btnFile", "btnDevice", "btnsystemsetup"}) {
            click(toolBar(), name);
            device()->broadcastTimeOut();
            click(toolBar(), name);
        }
        QCOMPARE(m_app.warnings, QStringList());
        QVERIFY(device()->isOnline());
        m_app.online.drain();
    }

    void danceModeReloadsThePagesAndSendsOnlyTheModes()
    {
        click(panel()->form()->formchtool, "btnsub");
        // The search stops at the panel's own children, so a widget of the same name deeper down
        // cannot be taken for the strip.
        QWidget *strip = panel()->findChild<QWidget *>(QStringLiteral("formchtool_2"), Qt::FindDirectChildrenOnly);
        QVERIFY(strip && strip->isVisible());
        // Frames caused by opening the page are taken out here, which leaves `sent` with what the
        // two mode clicks cause.
        m_app.online.drain();
        click(strip, "pushButtonman");
        click(strip, "pushButtondance");
        const auto sent = m_app.online.tickUntilQuiet(6);
        QVERIFY(!sent.empty());
        // Setup bytes 15 (manual) and 14 (dance); the reloaded pages send nothing.
        for (const unitemu::LoggedFrame &f : sent)
            QCOMPARE(int(f.command), int(ProtocolCommand::SetupByte));
        // value(0) gives 0 for an empty list, so a missing frame fails the comparison with 1
        // instead of reading past the end.
        QCOMPARE(OnlineUnit::sentValues(sent, ProtocolCommand::SetupByte, 14).value(0), 1);
        QCOMPARE(OnlineUnit::sentValues(sent, ProtocolCommand::SetupByte, 15).value(0), 1);
        QCOMPARE(m_app.warnings, QStringList());
    }

    void disconnectGoesOffline()
    {
        click(toolBar(), "btnConnect");
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 0, 10000);
        QCOMPARE(m_app.warnings, QStringList());
    }

private:
    static IDEVICE *device() { return appObject->device; }
    CWidgetDevice *panel() const { return m_app.panel(); }
    FormToolButton *toolBar() const { return panel()->form()->formtoolbutton; }

    // A missing button fails the test but returns from this helper alone; the calling slot still
    // runs its next line.
    static void click(QWidget *parent, const char *name)
    {
        auto *button = parent->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    WholeWindow m_app;
};

QTEST_MAIN(TestWholeWindow)
#include "tst_whole_window.moc"
