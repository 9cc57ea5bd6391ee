/*
 * Builds a fresh page with one control and one hidden cover for each test, attaches PageMask
 * before the page is shown, then changes the children and compares the page's mask with the
 * expected region. Each comparison follows its change with no wait in between, so the mask has to
 * be current as soon as the call returns.
 */
#include "PageMask.h"

#include <QTest>
#include <QWidget>

// A page takes the mouse only where it shows children, and follows them as
// covers come and go.
class TestPageMask : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_page = std::make_unique<QWidget>();
        m_page->resize(300, 200);
        m_control = new QWidget(m_page.get());
        m_control->setGeometry(10, 10, 50, 20);
        m_cover = new QWidget(m_page.get());
        m_cover->setGeometry(0, 0, 280, 180);
        // An explicit hide keeps the cover hidden when the page itself is shown later; otherwise
        // Qt would show it along with its parent.
        m_cover->hide();
        PageMask::attach(m_page.get());
        m_page->show();
    }

    void cleanup() { m_page.reset(); }

    void hiddenChildrenDoNotCount() { QCOMPARE(m_page->mask(), QRegion(10, 10, 50, 20)); }

    void followsCoversShownAndHidden()
    {
        m_cover->show();
        QCOMPARE(m_page->mask(), QRegion(0, 0, 280, 180));
        m_cover->hide();
        QCOMPARE(m_page->mask(), QRegion(10, 10, 50, 20));
    }

    void followsMovedResizedAddedAndRemovedChildren()
    {
        m_control->setGeometry(20, 30, 40, 10);
        QCOMPARE(m_page->mask(), QRegion(20, 30, 40, 10));
        auto *added = new QWidget(m_page.get());
        added->setGeometry(100, 100, 10, 10);
        added->show();
        QCOMPARE(m_page->mask(), QRegion(20, 30, 40, 10) + QRegion(100, 100, 10, 10));
        delete added;
        QCOMPARE(m_page->mask(), QRegion(20, 30, 40, 10));
    }

    void childMovedWhilePageHiddenCountsOnceItShows()
    {
        m_page->hide();
        m_control->move(40, 40);
        m_page->show();
        QCOMPARE(m_page->mask(), QRegion(40, 40, 50, 20));
    }

    void clippedToThePage()
    {
        // The page is 300 by 200, so a child starting at 280, 190 keeps 20 by 10 of its 50 by 50.
        m_control->setGeometry(280, 190, 50, 50);
        QCOMPARE(m_page->mask(), QRegion(280, 190, 20, 10));
    }

    void attachingTwiceKeepsOneMask()
    {
        PageMask::attach(m_page.get());
        QCOMPARE(m_page->findChildren<PageMask *>().size(), 1);
    }

private:
    std::unique_ptr<QWidget> m_page;
    QWidget *m_control = nullptr;
    QWidget *m_cover = nullptr;
};

QTEST_MAIN(TestPageMask)
#include "tst_page_mask.moc"
