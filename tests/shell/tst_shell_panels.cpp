/*
 * Drives a complete device panel without hardware and checks which pages, buttons and texts it
 * shows. One application object, its device and a listener host serve the whole run, while init
 * builds a new panel for each test and cleanup destroys it. Input reaches the panel through button
 * clicks, through refresh codes broadcast by the device, and through timer handlers called by
 * hand, so most tests need not wait for real time to pass. Since the device outlives the panels, a
 * state set on it in one test is still there in the next unless something resets it.
 */
#include "ApplicationFilters.h"
#include "CHALDENQ.h"
#include "CKeySequence.h"
#include "CLocalDevice.h"
#include "CWidgetDevice.h"
#include "CWidgetInGain.h"
#include "CWidgetStatus.h"
#include "FormChTool.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ListenerHost.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include <QPushButton>
#include <QTest>

#include <memory>
#include <thread>

namespace {
// Stand-ins for the pages the panel lays out, placed under the names the
// panel looks for, so that the layout tables can be checked.
const char *const pageNames[] = {
    "formmainparams", "formmikeparams", "formcenterparams", "formsubparams", "formsurroundparams",
    "formcinemavol", "formmikeeffect", "formmainvol", "formmikevol", "formcentervol",
    "formsubvol", "formsurroundvol", "formchtool_2", "formsystemlocka", "Formdevicesetup",
    "formprog", "formsystemsetup",
};

// Reads the global on each call, so it can be used once initTestCase has created the application
// object.
IDEVICE *device()
{
    return appObject->device;
}

// Searches the bar's whole widget tree by object name. A name that is not found gives null, and
// the callers here use the result directly, so a misspelt name crashes the test instead of failing
// it.
QPushButton *button(QWidget *bar, const char *name)
{
    return bar->findChild<QPushButton *>(QLatin1String(name));
}
}

class TestShellPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The panels wear the compiled-in skin.
        Q_INIT_RESOURCE(voxdesk);
        // Set before the application object is created, so that whatever it reads from the
        // environment on construction already sees this value.
        qputenv("VOXDESK_PORTS", "");
        appObject = new CHALDENQ;
        m_host = std::make_unique<ListenerHost>(appObject->device);
    }
    void cleanupTestCase() { appObject->stopLink(); }

    void init()
    {
        m_panel = m_host->make<CWidgetDevice>();
        // Its keys, as the main window installs them.
        ApplicationFilters::install(m_panel.get(), nullptr);
        // As at start-up: the pages laid out for one channel.
        device()->broadcastRefresh(RefreshCode::ChannelPage, 1, 0);
        // The tool bar belongs to the new panel and so has to be given that panel's three pages
        // again in each init, before a test presses the device buttons.
        m_panel->form()->formtoolbutton->setDevicePages(m_panel->page("Formdevicesetup"), m_panel->page("formprog"),
                                                m_panel->page("formsystemsetup"));
        m_panel->show();
        // Simulated clicks and lookups by position need a window that is really on screen, so no
        // test starts before the panel is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    void cleanup() { m_panel.reset(); }

    // In each row, code is the channel number the device must report after the click, and strip
    // says whether formchtool_2 must be visible beside the page. Names and numbers do not run in
    // parallel: the music button is code 1 and shows formmainparams, while the main button is code
    // 5 and shows formcinemavol.
    void channelButtonShowsItsPages_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("strip");
        QTest::newRow("microphone") << "btnmike" << 0 << "formmikeparams" << false;
        QTest::newRow("music") << "btnmusic" << 1 << "formmainparams" << false;
        QTest::newRow("sub") << "btnsub" << 2 << "formsubparams" << true;
        QTest::newRow("centre") << "btncenter" << 3 << "formcenterparams" << true;
        QTest::newRow("effect") << "btnsurround" << 4 << "formmikeeffect" << false;
        QTest::newRow("main") << "btnmain" << 5 << "formcinemavol" << true;
    }
    void channelButtonShowsItsPages()
    {
        QFETCH(QString, buttonName);
        QFETCH(int, code);
        QFETCH(QString, shown);
        QFETCH(bool, strip);
        // A device page open before the switch goes away with it.
        button(m_panel->form()->formtoolbutton, "btnDevice")->click();
        QVERIFY(m_panel->page("formprog")->isVisible());

        auto *b = m_panel->form()->formchtool->findChild<QPushButton *>(buttonName);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(int(device()->currentChannel()), code);
        QVERIFY(b->isChecked());
        // Goes through the whole list, so a page left open by mistake fails as surely as a missing
        // one. With btnsub, formsubparams and formchtool_2 must be visible and the other fifteen
        // hidden, including the formprog page opened above. The name is passed as the failure
        // message to tell which page was wrong.
        for (const char *name : pageNames) {
            const QString n = QLatin1String(name);
            const bool expected = n == shown || (n == QLatin1String("formchtool_2") && strip);
            QVERIFY2(m_panel->page(name)->isVisible() == expected, name);
        }
        QVERIFY(!m_panel->form()->widget_backbmp1->isVisible());
    }

    void pageRectanglesFollowTheLayout()
    {
        // With channel 0 chosen the sub, effect and volume pages are hidden, yet their rectangles
        // must already be set: the layout places pages whether or not they are shown.
        m_panel->form()->formchtool->selectChannelPage(0);
        QCOMPARE(m_panel->page("formsubparams")->geometry(), QRect(0, 0, 1014, 700));
        QCOMPARE(m_panel->page("formmikeeffect")->geometry(), QRect(0, 0, 1014, 700));
        QCOMPARE(m_panel->page("formmikevol")->geometry(), QRect(588, 522, 415, 178));
        button(m_panel->form()->formtoolbutton, "btnFile")->click();
        QCOMPARE(m_panel->page("Formdevicesetup")->geometry(), QRect(4, 350, 1010, 346));
    }

    void panelsBeneathAPageStayReachableBesideItsControls()
    {
        // The sub page's rectangle lies over the tool bar and the graph;
        // where it has no controls, what lies beneath takes the mouse.
        m_panel->form()->formchtool->selectChannelPage(2);
        QWidget *sub = m_panel->page("formsubparams");
        QVERIFY(sub->isVisible());
        // The mask is in the page's own coordinates, while childAt on the panel takes the panel's,
        // so the region is moved by the page's position before points are compared.
        const QRegion controls = sub->mask().translated(sub->pos());
        QVERIFY(!controls.isEmpty());
        int beneath = 0;
        // Samples one point in every 7 by 7 pixels. A page of 1014 by 700 gives 145 columns and
        // 100 rows, or 14500 lookups, instead of some 700000.
        for (int y = sub->y(); y < sub->y() + sub->height(); y += 7) {
            for (int x = sub->x(); x < sub->x() + sub->width(); x += 7) {
                const QPoint p(x, y);
                // Null where the panel has no child at this point; the ancestor tests below then
                // simply answer false.
                QWidget *hit = m_panel->childAt(p);
                const bool onPage = hit == sub || sub->isAncestorOf(hit);
                if (!controls.contains(p))
                    QVERIFY(!onPage);
                if (!onPage && (m_panel->form()->formtoolbutton->isAncestorOf(hit) || hit == m_panel->form()->widget_curve
                                || m_panel->form()->widget_curve->isAncestorOf(hit)))
                    ++beneath;
            }
        }
        // Without this the loop could pass while the points beside the controls hit nothing
        // useful; at least one has to reach the tool bar or the graph.
        QVERIFY(beneath > 0);
    }

    void channelPageFromElsewhereChecksItsButton()
    {
        // The change comes from the device and not from a click, so the panel has to check the
        // matching button by itself.
        device()->broadcastRefresh(RefreshCode::ChannelPage, 5, 0);
        QVERIFY(m_panel->form()->formchtool->form()->btnmain->isChecked());
        QVERIFY(m_panel->page("formcinemavol")->isVisible());
        // A code above the last page changes no page but still hides the
        // volume pages.
        m_panel->page("formmikevol")->show();
        device()->broadcastRefresh(RefreshCode::ChannelPage, 9, 0);
        QVERIFY(m_panel->page("formcinemavol")->isVisible());
        QVERIFY(!m_panel->page("formmikevol")->isVisible());
    }

    void devicePageButtonsToggle()
    {
        FormToolButton *bar = m_panel->form()->formtoolbutton;
        QWidget *setup = m_panel->page("Formdevicesetup");
        QWidget *prog = m_panel->page("formprog");
        QWidget *system = m_panel->page("formsystemsetup");
        // Reads the three pages afresh at each call, in the order setup, prog, system, so that one
        // comparison covers both the page that opens and those that must close.
        auto shown = [&] { return QVector<bool>{setup->isVisible(), prog->isVisible(), system->isVisible()}; };

        QTest::mouseClick(button(bar, "btnFile"), Qt::LeftButton);
        QCOMPARE(shown(), (QVector<bool>{true, false, false}));
        QTest::mouseClick(button(bar, "btnDevice"), Qt::LeftButton);
        QCOMPARE(shown(), (QVector<bool>{false, true, false}));
        QTest::mouseClick(button(bar, "btnDevice"), Qt::LeftButton);
        QCOMPARE(shown(), (QVector<bool>{false, false, false}));
        // Opens formprog again, so that the next click has to replace an open device page as well
        // as hide the lock page.
        QTest::mouseClick(button(bar, "btnDevice"), Qt::LeftButton);
        m_panel->page("formsystemlocka")->show();
        QTest::mouseClick(button(bar, "btnsystemsetup"), Qt::LeftButton);
        QCOMPARE(shown(), (QVector<bool>{false, false, true}));
        QVERIFY(!m_panel->page("formsystemlocka")->isVisible());
        // The lock button only hides the three pages.
        button(bar, "btnlock")->click();
        QCOMPARE(shown(), (QVector<bool>{false, false, false}));
        // An unknown page number changes no visibility.
        QTest::mouseClick(button(bar, "btnFile"), Qt::LeftButton);
        device()->broadcastRefresh(RefreshCode::ShowDevicePage, 7, 0);
        QCOMPARE(shown(), (QVector<bool>{true, false, false}));
    }

    void indicatorsDrawnOnFirstTickOnly()
    {
        // Emptied first, so that the picture name found afterwards can only have been set by the
        // tick.
        m_panel->form()->widget_online->setStyleSheet(QString());
        m_panel->dispTimeOut();
        QVERIFY(m_panel->form()->widget_online->styleSheet().contains(QLatin1String("yonline1.png")));
        QVERIFY(m_panel->form()->widget_online_2->styleSheet().contains(QLatin1String("led01.png")));
        // Unchanged state: nothing is redrawn.
        m_panel->form()->widget_online->setStyleSheet(QString());
        // The sheet emptied by hand stays empty, which shows that the tick decides by the state it
        // last drew and not by what the widget wears at the moment.
        m_panel->dispTimeOut();
        QVERIFY(m_panel->form()->widget_online->styleSheet().isEmpty());
    }

    void fixedPartsOfThePanel()
    {
        QCOMPARE(m_panel->size(), QSize(1014, 700));
        QVERIFY(!m_panel->form()->widget_logo->isVisible());
        QVERIFY(!m_panel->form()->widgetInGain1->isVisible());
        QVERIFY(!m_panel->form()->widgetInGain2->isVisible());
        QVERIFY(!m_panel->form()->formchtool->form()->btndvd->isVisible());
        QCOMPARE(m_panel->form()->formtoolbutton->geometry(), QRect(180, 6, 855, 32));
        QCOMPARE(m_panel->form()->formchtool->geometry(), QRect(350, 300, 310, 52));
        // The texts give way to the style sheet's pictures.
        QVERIFY(m_panel->form()->formchtool->form()->btnmike->text().isEmpty());
        QVERIFY(button(m_panel->form()->formtoolbutton, "btnConnect")->text().isEmpty());
        QVERIFY(!m_panel->form()->formtoolbutton->hasOnlineLook());
        QVERIFY(button(m_panel->form()->formtoolbutton, "btnConnect")->styleSheet().contains(QLatin1String("btn_online_1.png")));
    }

    // Checking btndvd switches to the theatre layout: the channel buttons tested here go disabled,
    // the main button stays usable and formcinemavol opens. Starting from the centre channel makes
    // it visible that the device keeps channel 3 while the page changes.
    void theatreSwitchOffline()
    {
        FormChTool *tool = m_panel->form()->formchtool;
        tool->form()->btncenter->click();
        tool->form()->btndvd->setVisible(true);
        tool->form()->btndvd->click();
        QVERIFY(tool->form()->btndvd->isChecked());
        QVERIFY(!tool->form()->btnmike->isEnabled() && !tool->form()->btncenter->isEnabled());
        QVERIFY(tool->form()->btnmain->isEnabled());
        QVERIFY(m_panel->page("formcinemavol")->isVisible());
        // The current channel stays; only the layout changed.
        QCOMPARE(int(device()->currentChannel()), 3);
        // The theatre page checked the main button, so switching back selects
        // nothing new.
        QVERIFY(tool->form()->btnmain->isChecked());
        tool->form()->btndvd->click();
        QVERIFY(tool->form()->btnmike->isEnabled() && tool->form()->btncenter->isEnabled());
        QVERIFY(m_panel->page("formcinemavol")->isVisible());
        // Whatever the two switches added to the busy level must have been taken off again.
        QCOMPARE(device()->busyLevel(), 0);
    }

    void lockButtonTextFollowsTheLockFlags()
    {
        FormToolButton *bar = m_panel->form()->formtoolbutton;
        // The text is brought up to date by the tick, so each change of the status byte is
        // followed by a call made by hand.
        bar->dispTimeOut();
        QCOMPARE(button(bar, "btnlock")->text(), QStringLiteral("加锁"));
        device()->setStatusByte(1, 4);
        bar->dispTimeOut();
        QCOMPARE(button(bar, "btnlock")->text(), QStringLiteral("解锁"));
        // Also returns the shared device to the unlocked state for the tests that follow.
        device()->setStatusByte(1, 0);
        bar->dispTimeOut();
        QCOMPARE(button(bar, "btnlock")->text(), QStringLiteral("加锁"));
    }

    void statusTextsFromOtherThreadsArriveQueued()
    {
        CWidgetStatus *status = m_panel->form()->formtoolbutton->statusLine();
        QCOMPARE(status->statusText(), QStringLiteral("离线中"));
        std::thread worker([status] {
            status->showStatusText(QStringLiteral("first"));
            status->showStatusText(QStringLiteral("Searched on Port 3"));
        });
        // Joining runs no events, so both calls must return without waiting for the GUI thread; a
        // blocking call would hang here.
        worker.join();
        // Nothing touches the label until the GUI thread runs its events.
        QCOMPARE(status->statusText(), QStringLiteral("离线中"));
        // Runs the event loop until the text matches. The two texts come from one thread and
        // arrive in the order sent, so the second is the one that remains.
        QTRY_COMPARE(status->statusText(), QStringLiteral("Searched on Port 3"));
        // Called on the GUI thread, the text must be in place on return, with no pass through the
        // event loop.
        status->showStatusText(QStringLiteral("now"));
        QCOMPARE(status->statusText(), QStringLiteral("now"));
    }

    void inputGainTicksPendingChanges()
    {
        CWidgetInGain *gain = m_panel->form()->widgetInGain1;
        QCOMPARE(gain->form()->sldrInGain->value(), 80);
        QCOMPARE(gain->form()->spbxInGain->maximum(), 92);
        // Moving from 80 to 82 and then to 84 makes two separate value changes, and each adds one
        // to the pending count.
        gain->form()->sldrInGain->setValue(82);
        gain->form()->sldrInGain->setValue(84);
        QCOMPARE(gain->pending(), 2);
        QCOMPARE(gain->gain(), 84);
        // The device keeps no input gain, so the panel takes back its 0.
        gain->onTimeOut();
        QCOMPARE(gain->gain(), 0);
        QCOMPARE(gain->pending(), 1);
        // Each tick takes one off the count, 2 to 1 to 0. The slider still stands at 84
        // afterwards, although the gain was read back as 0.
        gain->onTimeOut();
        QCOMPARE(gain->pending(), 0);
        QCOMPARE(gain->form()->sldrInGain->value(), 84);
    }

    // A panel shows the device of the nearest widget around it that owns
    // one: a dialog's own over its window's.
    void panelShowsTheDeviceOfItsNearestOwner()
    {
        // Both devices are declared before the widgets and so are destroyed after them. The nested
        // widgets also go innermost first, each leaving its parent before that parent is
        // destroyed, so none is deleted twice.
        CLocalDevice shown;
        CLocalDevice own;
        QWidget window;
        new WindowContext(&shown, &window);
        QWidget box(&window);
        QWidget dialog(&box);
        new WindowContext(&own, &dialog);
        const auto *inBox = new CWidgetInGain(&box);
        // The plain widget in between has no device of its own, so the search has to climb to the
        // dialog and stop there, before it reaches the window's. The panel in the box climbs past
        // the box to the window in the same way.
        const auto *inDialog = new CWidgetInGain(new QWidget(&dialog));
        QCOMPARE(inBox->device(), &shown);
        QCOMPARE(inDialog->device(), &own);
    }

    // The rows use the panel's own key list, so they stay valid if its keys are changed, as long
    // as there are four different ones and none is Key_Z.
    void keySequenceToleratesOtherKeys_data()
    {
        QTest::addColumn<QVector<int>>("keys");
        QTest::addColumn<bool>("completes");
        const auto &k = CWidgetDevice::logoKeys;
        QTest::newRow("in order") << QVector<int>{k[0], k[1], k[2], k[3]} << true;
        QTest::newRow("other key between") << QVector<int>{k[0], k[1], Qt::Key_Z, k[2], k[3]} << true;
        QTest::newRow("missing one") << QVector<int>{k[0], k[2], k[3]} << false;
        QTest::newRow("out of order") << QVector<int>{k[1], k[0], k[3], k[2]} << false;
    }
    void keySequenceToleratesOtherKeys()
    {
        QFETCH(QVector<int>, keys);
        QFETCH(bool, completes);
        // A new sequence for each row, so that progress made in one row cannot help the next.
        CKeySequence sequence(CWidgetDevice::logoKeys);
        bool done = false;
        for (int key : keys)
            done = sequence.feed(key);
        // Holds the answer to the last key fed, so a row passes as complete only when its final
        // key finishes the sequence. The stage must then be back at 0, ready for another round.
        QCOMPARE(done, completes);
        if (completes)
            QCOMPARE(sequence.stage(), 0);
    }

private:
    // Shared by all tests and declared before the panel, so that it is destroyed after any panel
    // it made.
    std::unique_ptr<ListenerHost> m_host;
    std::unique_ptr<CWidgetDevice> m_panel;
};

QTEST_MAIN(TestShellPanels)
#include "tst_shell_panels.moc"
