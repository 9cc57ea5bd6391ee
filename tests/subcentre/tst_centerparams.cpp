#include "LevelPageFixture.h"

#include "FormCenterParams.h"

#include <QTest>

// What only the centre page does. What it shares with the sub page is in
// tst_subcentre.
class TestCenterParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void cleanupTestCase() { m_fx.stop(); }

    void staysHiddenUntilThePanelShowsIt()
    {
        QWidget panel;
        auto *page = new FormCenterParams(&panel);
        QVERIFY(pagetest::showAndActivate(&panel));
        QVERIFY(page->isHidden());
        page->show();
        QVERIFY(page->isVisible());
    }

private:
    LevelPageFixture m_fx;
};

QTEST_MAIN(TestCenterParams)
#include "tst_centerparams.moc"
