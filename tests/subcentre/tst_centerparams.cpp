#include "LevelPageFixture.h"

#include "FormCenterParams.h"
#include "WindowContext.h"

#include <QTest>

// What only the centre page does. What it shares with the sub page is in
// tst_subcentre.
class TestCenterParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void cleanupTestCase() { m_fx.stop(); }

    // The device panel shows the page with its channel page, not with itself.
    void staysHiddenWhenItsPanelShows()
    {
        QWidget panel;
        new WindowContext(m_fx.online().device(), &panel);
        auto *page = new FormCenterParams(&panel);
        QVERIFY(pagetest::showAndActivate(&panel));
        QVERIFY(page->isHidden());
    }

private:
    LevelPageFixture m_fx;
};

QTEST_MAIN(TestCenterParams)
#include "tst_centerparams.moc"
