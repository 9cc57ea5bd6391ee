/*
 * Takes one CWidgetButtons bar through a session: offline, search, connect, online, and then the
 * dialogs and files its buttons open. The tests share the bar and the unit and depend on their
 * order, which Qt Test takes from the declarations: the search finds the port that the connect
 * test opens, and that test brings the unit online for those after it. Buttons that open modal
 * dialogs block until these close, so such clicks run inside closeModalsDuring(), whose timer
 * inspects and closes each dialog from within its event loop.
 */
#include "ModalCloser.h"
#include "OnlineUnit.h"

#include "CDialogMessage.h"
#include "CDialogProg.h"
#include "CHALDENQ.h"
#include "CLocalDevice.h"
#include "CWidgetButtons.h"
#include "IDEVICE.h"
#include "ISerialPort.h"
#include "ReplyMark.h"
#include "WarningObserver.h"
#include "CDeviceSearcher.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>

namespace {
// Command searched for in the frames the unit received, to show that the search really reached it.
constexpr int ProbeCommand = 0x01;
}

class TestOldToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Resources linked in from a static library are not registered by themselves, so Qt needs
        // this call before they are used.
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_dir.isValid());
        // Offline at first: the tool bar's own search finds the unit.
        QVERIFY(m_unit.start(false));
        m_bar = m_unit.host().make<CWidgetButtons>();
    }

    void cleanupTestCase()
    {
        // The bar listens to the unit's device, so it goes before the unit is stopped.
        m_bar.reset();
        m_unit.stop();
    }

    void offlineRefreshOffersSearchAndFiles()
    {
        // The checks follow directly, with no waiting, so the bar must have updated itself by the
        // time the broadcast returns.
        m_unit.device()->broadcastRefresh(0, 0, 0);
        QVERIFY(m_bar->searchAction()->isEnabled());
        QVERIFY(m_bar->openAction()->isEnabled());
        QVERIFY(m_bar->saveAction()->isEnabled());
        QVERIFY(!button("btnConnect")->isChecked());
        QVERIFY(button("btnProg")->isEnabled());
    }

    void connectBeforeSearchAlerts()
    {
        // Port number 0 means that no search has found anything yet. The alert depends on it, so
        // this test has to run before searchFindsTheUnit().
        QCOMPARE(appObject->searcher->currentPortNumber(), 0);
        QString text;
        int kind = -1;
        // click() returns only after the alert has closed, so its text and kind are copied out
        // while the box is still up.
        const QStringList seen = closeModalsDuring([&] { button("btnConnect")->click(); },
                                                   [&](QDialog *d) {
                                                       auto *box = dynamic_cast<CDialogMessage *>(d);
                                                       // Any other dialog leaves the text empty and the
                                                       // kind at -1, and the comparisons below then fail.
                                                       if (!box)
                                                           return;
                                                       text = box->lblText ? box->lblText->text() : QString();
                                                       kind = box->kind;
                                                   });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(text, QStringLiteral("NO device had been find.\nPlease Search device first."));
        QCOMPARE(kind, int(CDialogMessage::Alert));
        QVERIFY(!button("btnConnect")->isChecked());
        QVERIFY(!appObject->port->isOpen());
    }

    // The search probes the listed port on the searcher's own link.
    void searchFindsTheUnit()
    {
        // Earlier frames and an earlier mark are cleared away, so both the probe and the Found
        // mark must come from this search.
        m_unit.unit().clearFrames();
        appObject->replyMark.set(ReplyMark::Waiting);
        m_bar->searchAction()->trigger();
        // The answer arrives through the event loop, so the mark is polled and not read once.
        QTRY_COMPARE_WITH_TIMEOUT(int(appObject->replyMark.value()), int(ReplyMark::Found), OnlineUnit::WaitMs);
        QCOMPARE(appObject->searcher->currentPortNumber(), 1);
        QVERIFY(!OnlineUnit::framesOf(m_unit.unit().frames(), ProbeCommand).empty());
    }

    // Connect only opens the main port on the found port; going online is
    // the connect request's business.
    void connectOpensTheFoundPort()
    {
        button("btnConnect")->click();
        QVERIFY(appObject->port->isOpen());
        QCOMPARE(appObject->port->portNumber(), 1);
        // An open port alone must not count as online.
        QCOMPARE(int(m_unit.device()->isOnline()), 0);

        QCOMPARE(m_unit.device()->sendConnect(), 1);
        // The device goes online first and the bar follows later, so each has its own wait.
        QTRY_VERIFY_WITH_TIMEOUT(m_unit.device()->isOnline() != 0, OnlineUnit::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_bar->searchAction()->isEnabled(), OnlineUnit::WaitMs);
        QVERIFY(button("btnConnect")->isChecked());
    }

    void outputButtonsFollowTheChannel()
    {
        // Channels count from 0 and buttons from 1, so channel 3 is btnOut4. The test sends no
        // refresh of its own here, hence the polling.
        m_unit.device()->setCurrentChannel(3);
        QTRY_VERIFY_WITH_TIMEOUT(button("btnOut4")->isChecked(), OnlineUnit::WaitMs);
        QCOMPARE(checkedOutputs(), QStringList{QStringLiteral("btnOut4")});

        button("btnOut2")->click();
        // Clicking btnOut2 only records its index, 2 - 1 = 1, in systemFlag3. The current channel
        // stays 3, so the next refresh checks btnOut4 again.
        QCOMPARE(int(m_unit.device()->systemFlag3()), 1);
        m_unit.device()->broadcastRefresh(0, 0, 0);
        QCOMPARE(checkedOutputs(), QStringList{QStringLiteral("btnOut4")});
        // Puts the shared unit back on the first channel for the tests that follow.
        m_unit.device()->setCurrentChannel(0);
    }

    // A lock, or a forced state, takes the program buttons and file menu away.
    void lockedModelDisablesButtons()
    {
        // A bar of its own on a bare model: listeners keep the device they
        // were built with.
        CLocalDevice model;
        const ListenerHost host(&model);
        const auto bar = host.make<CWidgetButtons>();
        // Hides the member function of the same name, so in this test button() searches the local
        // bar and this->button() the shared one.
        const auto button = [&bar](const char *name) {
            return bar->findChild<QPushButton *>(QLatin1String(name));
        };
        // The lock button has to stay enabled under a lock, or the lock could not be lifted from
        // the bar.
        model.setLockState(1, 0);
        bar->onRefresh(0, 0, 0);
        QVERIFY(!button("btnProg")->isEnabled() && !button("btnChCopy")->isEnabled()
                && !button("btnInLink")->isEnabled() && !bar->openAction()->isEnabled()
                && !bar->saveAction()->isEnabled() && button("btnLock")->isEnabled());
        // The lock is lifted first, so only the forced state can be what disables the buttons now.
        // Unlike a lock, it takes btnLock away as well.
        model.setLockState(0, 0);
        model.setSystemFlag12(1, 0, 0);
        model.setSystemFlag13(0);
        bar->onRefresh(0, 0, 0);
        QVERIFY(!button("btnLock")->isEnabled() && !button("btnProg")->isEnabled());
        // The shared bar is refreshed too, to show that the state of the bare model does not leak
        // into it.
        m_bar->onRefresh(0, 0, 0);
        QVERIFY(this->button("btnLock")->isEnabled() && this->button("btnProg")->isEnabled());
    }

    void buttonsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("lock") << "btnLock" << QStringList{QStringLiteral("CDialogLock")};
        QTest::newRow("channel copy") << "btnChCopy" << QStringList{QStringLiteral("CDialogChCopy")};
        QTest::newRow("comm test") << "btnComm" << QStringList{QStringLiteral("DialogComm")};
        QTest::newRow("about") << "btnAbout" << QStringList{QStringLiteral("DialogAbout")};
        // One click brings up two dialogs, and the comparison covers their order as well as their
        // names.
        QTest::newRow("programs") << "btnProg"
                                  << QStringList{QStringLiteral("CDialogProg"), QStringLiteral("DialogComm")};
    }

    void buttonsOpenTheirDialogs()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, dialogs);
        QPushButton *b = button(name.toLatin1().constData());
        // A disabled button ignores click(), so this tells a disabled button apart from one that
        // opens nothing.
        QVERIFY(b->isEnabled());
        QCOMPARE(closeModalsDuring([&] { b->click(); }), dialogs);
        // Only the program manager outlives its run, hidden, as the tool bar's child.
        QCOMPARE(m_bar->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly).size(),
                 m_bar->findChildren<CDialogProg *>(QString(), Qt::FindDirectChildrenOnly).size());
    }

    void programManagerKeepsListening()
    {
        // The btnProg row of the previous test has left a manager behind, so the count is compared
        // with its earlier value.
        const auto before = m_bar->findChildren<CDialogProg *>().size();
        closeModalsDuring([&] { button("btnProg")->click(); });
        const QList<CDialogProg *> managers = m_bar->findChildren<CDialogProg *>();
        QCOMPARE(managers.size(), before + 1);
        QVERIFY(!managers.last()->isVisible());
        // A refresh refills the table: a name scribbled over comes back.
        auto *table = managers.last()->findChild<QTableWidget *>(QStringLiteral("progTable"));
        QVERIFY(table && table->item(0, 2));
        const QString name = table->item(0, 2)->text();
        table->item(0, 2)->setText(QStringLiteral("scribble"));
        m_unit.device()->broadcastRefresh(0, 0, 0);
        QCOMPARE(table->item(0, 2)->text(), name);
    }

    // No help file beside the program: a warning names the file it looked for.
    void missingHelpFileWarns()
    {
        QStringList texts;
        const WarningObserver observer(
            [&](QMessageBox *box) {
                texts << box->text();
                // Accepting is put off until the box's event loop runs, as the observer may be
                // called before that loop has started. With the box as context, the call is
                // dropped if the box goes first.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_bar.get());
        button("btnHelp")->click();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().endsWith(QCoreApplication::applicationDirPath() + QStringLiteral("/UserManual.html")),
                 qPrintable(texts.first()));
    }

    // The ".pro" files have no format: choosing a name writes nothing.
    void fileMenuWritesNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("prog"));
        const QStringList seen = closeModalsDuring([&] { m_bar->saveAction()->trigger(); },
                                                   [&](QDialog *d) {
                                                       auto *files = qobject_cast<QFileDialog *>(d);
                                                       // A failed QVERIFY returns from this lambda only.
                                                       // The dialog is then still open, and
                                                       // closeModalsDuring() rejects it.
                                                       QVERIFY(files);
                                                       files->selectFile(path);
                                                       d->accept();
                                                   });
        QCOMPARE(seen, QStringList{QStringLiteral("QFileDialog")});
        // Both names are checked because a file dialog may add a suffix to the chosen name.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral(".pro")));
    }

private:
    // Stops the whole run when the name is unknown, so callers use the result without a null
    // check.
    QPushButton *button(const char *name) const
    {
        auto *b = m_bar->findChild<QPushButton *>(QLatin1String(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    // Returns the names and not just one index, so a second checked output shows up in a
    // comparison.
    QStringList checkedOutputs() const
    {
        QStringList out;
        for (int i = 1; i <= 6; ++i) {
            // Named, not temporary, because the pointer from constData() is used in the next
            // statement.
            const QByteArray name = "btnOut" + QByteArray::number(i);
            if (button(name.constData())->isChecked())
                out << QString::fromLatin1(name);
        }
        return out;
    }

    QTemporaryDir m_dir;
    OnlineUnit m_unit;
    // Made in initTestCase() and kept for the whole run. It stands after m_unit so that it is also
    // destroyed first.
    std::unique_ptr<CWidgetButtons> m_bar;
};

QTEST_MAIN(TestOldToolBar)
#include "tst_oldtoolbar.moc"
