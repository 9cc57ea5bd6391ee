/*
 * Opens the real editor window, connects it to its unit, and measures how much of each widget the
 * ancestors leave showing. One geometric measure serves the tool bar and control checks: a
 * widget's part clipped only as far as the full content must equal its part clipped by the window
 * as well. Whether a scroll area named centralScroll exists decides which expectations apply. The
 * table-driven placement test needs no window and calls the planning function directly.
 */
#include "CHALDENQ.h"
#include "CWidgetDevice.h"
#include "IDEVICE.h"
#include "FormToolButton.h"
#include "ScreenFit.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// The editor started on a laptop's screen, at the scale the run gives:
// the window lies on the work area, its tool bar shows whole, and every
// control of every page can be brought into view.
namespace {

using windowpages::pageCases;

// Scroll bars count too, since QScrollBar derives from QAbstractSlider. Labels and plain line
// edits do not.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSlider *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

// The part of `w` its ancestors up to `top` let show, in w's coordinates.
QRect shownPart(const QWidget *w, const QWidget *top)
{
    // Clips step by step up the parent chain; what lies outside any ancestor is lost. Siblings
    // lying on top are not considered. With no overlap left the result is an empty rectangle.
    QRect r = w->rect();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        // The parent's own rectangle in w's coordinates: for w at x 30 in a parent 100 wide it
        // starts at -30, so a w 90 wide keeps its first 70 pixels.
        r &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
        // Tested after the clip, so the edges of `top` itself still count.
        if (p == top || p->isWindow())
            break;
    }
    return r;
}

} // namespace

// Qt Test runs the slots in the order they are declared, so the tool bar is measured before a
// later test scrolls the content.
class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure in this slot makes Qt Test skip the other tests, which rely on an open,
        // connected window.
        QVERIFY(m_app.open());
        QTest::mouseClick(windowpages::findButton(m_app.panel()->form()->formtoolbutton, "btnConnect"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(appObject->device->isOnline()), 1, 15000);
    }
    void cleanupTestCase() { m_app.close(); }

    void windowLiesOnTheWorkArea()
    {
        CMainWindow *window = m_app.window.get();
        const QRect area = window->screen()->availableGeometry();
        // frameGeometry includes the title bar and borders, so these must lie on the work area
        // too.
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 on %5x%6")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(area.width())
                                .arg(area.height())));
        // Null when the window does not scroll; the other window tests read it the same way.
        auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("centralScroll"));
        // Where the work area holds the window and its frame, nothing about it changes.
        const QRect frame = window->frameGeometry(), inner = window->geometry();
        // What the frame adds in both directions: a 24 pixel title bar alone gives 0x24, so the
        // area must then be 724 high to hold the 700.
        const QSize frameSize = frame.size() - inner.size();
        if (area.width() >= 1014 + frameSize.width() && area.height() >= 700 + frameSize.height()) {
            QCOMPARE(window->size(), QSize(1014, 700));
            QVERIFY(!scroll);
        } else {
            QVERIFY(scroll);
        }
        // The tool bar shows as it does on a screen the window fits, unscrolled.
        const QWidget *content = scroll ? scroll->widget() : m_app.window.get();
        QWidget *bar = m_app.panel()->form()->formtoolbutton;
        // Clipping up to the content leaves out the viewport; the two parts are equal only if the
        // viewport cuts nothing off.
        QCOMPARE(shownPart(bar, m_app.window.get()), shownPart(bar, content));
        for (QAbstractButton *b : bar->findChildren<QAbstractButton *>()) {
            if (b->isVisible())
                QVERIFY2(shownPart(b, m_app.window.get()) == shownPart(b, content), qPrintable(b->objectName()));
        }
    }

    // Where the window lies and whether it scrolls, for the work area and the
    // frame the desktop gives it (scroll bars 16 wide).
    void planFitsWhereTheAreaHoldsIt_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("size");
        // The corner of the frame, not of the area inside it.
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("scrolls");
        const QMargins none, titleBar(0, 24, 0, 0), decorated(4, 30, 4, 4);
        // Centred: (1280 - 1014) / 2 = 133 and (720 - 700) / 2 = 10.
        QTest::newRow("1920x1080 at 150 %, no frame") << QRect(0, 0, 1280, 720) << none << QSize(1014, 700)
                                                      << QPoint(133, 10) << false;
        QTest::newRow("1920x1080 at 150 %, thin frame") << QRect(0, 0, 1280, 720) << QMargins(2, 2, 2, 2)
                                                        << QSize(1014, 700) << QPoint(131, 8) << false;
        // 700 + 24 is exactly 724: an exact fit still counts as held.
        QTest::newRow("exactly held") << QRect(0, 0, 1014, 724) << titleBar << QSize(1014, 700) << QPoint(0, 0)
                                      << false;
        // 724 exceeds 720, so the height drops to 720 - 24 = 696. The vertical scroll bar adds 16
        // to the width, giving 1030 and x = (1280 - 1030) / 2 = 125.
        QTest::newRow("1920x1080 at 150 %, title bar") << QRect(0, 0, 1280, 720) << titleBar << QSize(1030, 696)
                                                       << QPoint(125, 0) << true;
        // The frame takes 8x34, leaving 587 - 34 = 553 in height. x is (1093 - 1038) / 2, rounded
        // down to 27; y is the area's own top, 27.
        QTest::newRow("1366x768 at 125 %, panel on top") << QRect(0, 27, 1093, 587) << decorated << QSize(1030, 553)
                                                         << QPoint(27, 27) << true;
        QTest::newRow("too narrow and too low") << QRect(0, 0, 800, 600) << decorated << QSize(792, 566)
                                                << QPoint(0, 0) << true;
        // Here the horizontal bar takes the 16, so the height grows to 716 and y is (1000 - 716) /
        // 2 = 142.
        QTest::newRow("too narrow only") << QRect(0, 0, 1000, 1000) << none << QSize(1000, 716) << QPoint(0, 142)
                                         << true;
        // The framed window is 1022x734: (1872 - 1022) / 2 = 425, counted from the area's left
        // edge at 48.
        QTest::newRow("work area beside a left panel") << QRect(48, 0, 1872, 1050) << decorated << QSize(1014, 700)
                                                       << QPoint(48 + 425, 158) << false;
    }

    void planFitsWhereTheAreaHoldsIt()
    {
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        const ScreenFitPlan plan = planScreenFit(area, QSize(1014, 700), frame, QSize(16, 16));
        QTEST(plan.size, "size");
        QTEST(plan.position, "position");
        QTEST(plan.scrolls, "scrolls");
    }

    void everyControlCanBeReached()
    {
        auto *scroll = m_app.window->findChild<QScrollArea *>(QStringLiteral("centralScroll"));
        QStringList faults;
        // What the whole window shows of a control, the window at this size
        // shows once scrolled to it.
        const QWidget *content = scroll ? scroll->widget() : m_app.window.get();
        for (const windowpages::PageCase &c : pageCases) {
            windowpages::showPage(m_app.panel(), m_app.online, c);
            for (QWidget *w : m_app.panel()->findChildren<QWidget *>()) {
                // The search also returns hidden widgets; they get an empty rectangle and are
                // passed over.
                const QRect whole = w->isVisible() ? shownPart(w, content) : QRect();
                if (!isControl(w) || whole.isEmpty())
                    continue;
                // The whole control, not only a box's text cursor.
                if (scroll) {
                    const QRect at(w->mapTo(scroll->widget(), QPoint(0, 0)), w->size());
                    // The margins reach from the centre past both edges: a control 100 wide has
                    // its centre at 49 and gets a margin of 51, covering -2 to 100.
                    scroll->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1, at.height() / 2 + 1);
                }
                // Mismatches are gathered rather than failing at once, so one run names every
                // control cut off on any page.
                if (const QRect now = shownPart(w, m_app.window.get()); now != whole)
                    faults << QStringLiteral("%1: %2 shows %3,%4 %5x%6 of %7,%8 %9x%10")
                                  .arg(QLatin1String(c.tag), w->objectName())
                                  .arg(now.x()).arg(now.y()).arg(now.width()).arg(now.height())
                                  .arg(whole.x()).arg(whole.y()).arg(whole.width()).arg(whole.height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Where the content scrolls, Tab walks into what is out of view and the
    // view follows; the scroll area itself is no stop.
    void tabScrollsItsTargetIntoView()
    {
        auto *scroll = m_app.window->findChild<QScrollArea *>(QStringLiteral("centralScroll"));
        if (!scroll)
            QSKIP("the window fits this screen: nothing scrolls");
        windowpages::showPage(m_app.panel(), m_app.online, pageCases[0]);
        QApplication::setActiveWindow(m_app.window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_app.window.get()));
        // Starting from the top makes any later non-zero value proof that the view moved.
        scroll->verticalScrollBar()->setValue(0);
        scroll->horizontalScrollBar()->setValue(0);
        QWidget *first = windowpages::findButton(m_app.panel()->form()->formtoolbutton, "btnConnect");
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        bool followed = false;
        QStringList faults;
        // The limit ends the walk even if the focus never comes round to the first button.
        for (int step = 0; step < 300; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now && now != scroll);
            followed = followed || scroll->verticalScrollBar()->value() != 0;
            const QPoint centre = now->mapTo(scroll->viewport(), now->rect().center());
            // Only focus targets inside the scrolled content are judged, by their centre point.
            if (scroll->widget()->isAncestorOf(now) && !scroll->viewport()->rect().contains(centre))
                faults << now->objectName();
            if (now == first)
                break;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("out of view: ") + faults.join(QLatin1Char(' '))));
        // Without this the test could pass on a walk where nothing had to scroll.
        QVERIFY(followed);
    }

private:
    WholeWindow m_app;
};

// Supplies a main with a QApplication; the moc include below is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
