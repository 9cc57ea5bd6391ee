#include "FormCenterParams.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "ParameterImage.h"
#include "RefreshCode.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QSlider>
#include <QTest>

#include <memory>

using namespace pagetest;
using ProgramImageLayout::Field;

namespace {
constexpr int CenterParam = 0xC0;

// A program whose sing and dance levels differ everywhere.
ProgramImage loadedImage()
{
    ProgramImage image;
    const std::pair<Field, int> bytes[] = {
        {Field::CentreVolumeSing, 50},        {Field::CentreDirectVolumeSing, 40},
        {Field::CentreEffectVolumeSing, 30},  {Field::CentreMusicVolumeSing, 20},
        {Field::CentreVolumeDance, 10},       {Field::CentreDirectVolumeDance, 11},
        {Field::CentreEffectVolumeDance, 12}, {Field::CentreMusicVolumeDance, 13},
        {Field::CentreDelay, 77},
    };
    for (auto [field, v] : bytes)
        image.setValue(field, v);
    image.markValid();
    return image;
}
}

class TestCenterParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        // Numbers show and read with a "." whatever the user's locale.
        QLocale::setDefault(QLocale(QLocale::German));
        QVERIFY(m_online.start());
    }
    void cleanupTestCase() { m_online.stop(); }

    void init()
    {
        m_online.setLocks(0, 0);
        setSetup(15, 1); // manual: the level covers stay away
        setSetup(14, 0);
        parameterImage = ProgramImage();
        m_online.drain();
        m_page = std::make_unique<FormCenterParams>();
        QVERIFY(m_page->isHidden());
        m_page->show();
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        m_sent = m_online.tickUntilQuiet(1);
    }

    void cleanup() { m_page.reset(); }

    void constructionSendsNothing()
    {
        QVERIFY(m_sent.empty());
        for (const char *s : {"sldr_output", "sldr_direct", "sldr_effect", "sldr_music"})
            QCOMPARE(slider(s)->value(), 41);
        QCOMPARE(box("spinBox_output")->text(), QStringLiteral("-10.0dB"));
        QCOMPARE(box("spinBox_music_delay")->text(), QStringLiteral("0.0毫秒"));
        QVERIFY(child<QWidget>(page(), "THR_param_2")->isHidden());
    }

    void editGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown"); // the box's text afterwards, when given
        QTest::newRow("output slider") << "sldr_output" << "slider:61" << 0 << 61 << "0.0dB";
        QTest::newRow("output -3.2 keeps its text") << "spinBox_output" << "type:-3.2" << 0 << 54 << "-3.2dB";
        QTest::newRow("direct slider") << "sldr_direct" << "slider:0" << 1 << 0 << "";
        QTest::newRow("effect -30.5") << "spinBox_effect" << "type:-30.5" << 2 << 0 << "静音";
        QTest::newRow("music slider") << "sldr_music" << "slider:12" << 3 << 12 << "";
        QTest::newRow("delay 0.7 ms") << "spinBox_music_delay" << "type:0.7" << 4 << 7 << "0.7毫秒";
        QTest::newRow("delay slider") << "sldr_music_delay" << "slider:100" << 4 << 100 << "";
    }

    void editGoesOutOnTheTick()
    {
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QVERIFY(edit(page(), control, action));
        if (!shown.isEmpty()) {
            const QString boxName = control.startsWith(QLatin1String("sldr_"))
                                        ? QStringLiteral("spinBox_") + control.mid(5)
                                        : control;
            QCOMPARE(box(boxName)->text(), shown);
        }
        m_sent = m_online.tickUntilQuiet(3);
        const QList<int> sent = OnlineUnit::sentValues(m_sent, CenterParam, id);
        QVERIFY2(!sent.isEmpty() && sent.size() <= 2, qPrintable(QString::number(sent.size())));
        QCOMPARE(sent, QList<int>(sent.size(), value));
        QCOMPARE(m_sent.size(), std::size_t(sent.size()));
        QCOMPARE(m_online.unit().parameter(CenterParam, std::uint8_t(id)), value);
    }

    void burstIsSentTwiceAStepOnce_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("sends");
        QTest::newRow("one step") << QList<int>{42} << 1;
        QTest::newRow("burst") << QList<int>{42, 43, 44} << 2;
    }

    void burstIsSentTwiceAStepOnce()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, sends);
        QVERIFY(focus(slider("sldr_music")));
        for (int v : steps)
            slider("sldr_music")->setValue(v);
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(1), CenterParam, 3), QList<int>{steps.last()});
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(2), CenterParam, 3),
                 QList<int>(sends - 1, steps.last()));
    }

    void editIsMirroredIntoTheSetInForce_data()
    {
        QTest::addColumn<int>("danceByte");
        QTest::addColumn<bool>("dance");
        QTest::newRow("sing") << 0 << false;
        QTest::newRow("dance") << 1 << true;
        QTest::newRow("only exactly one is dance") << 2 << false;
    }

    void editIsMirroredIntoTheSetInForce()
    {
        QFETCH(int, danceByte);
        QFETCH(bool, dance);
        setSetup(14, danceByte);
        m_page->changedance();
        QVERIFY(edit(page(), "sldr_output", "slider:30"));
        QVERIFY(edit(page(), "sldr_music", "slider:20"));
        QVERIFY(edit(page(), "sldr_music_delay", "slider:5"));
        // Music, output, then the delay: one level a tick in the dance set,
        // and the delay only on a tick without a level.
        const QList<QList<int>> expected =
            dance ? QList<QList<int>>{{3}, {0}, {4}} : QList<QList<int>>{{3, 0, 4}, {}, {}};
        for (const QList<int> &ids : expected) {
            QList<int> sentIds;
            for (const auto &f : m_online.tickUntilQuiet(1))
                if (f.command == CenterParam)
                    sentIds << f.data[0];
            QCOMPARE(sentIds, ids);
        }
        const int live = dance ? 447 : 331;
        const int other = dance ? 331 : 447;
        QCOMPARE(int(parameterImage.data()[live]), 30);
        QCOMPARE(int(parameterImage.data()[live + 3]), 20);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(parameterImage.data()[other + i]), 0);
        QCOMPARE(int(parameterImage.data()[335]), 0); // the delay is not mirrored
    }

    void loadedProgramIsShownAndNotSent_data()
    {
        QTest::addColumn<int>("danceByte");
        QTest::addColumn<QList<int>>("levels"); // output, direct, effect, music
        QTest::newRow("sing") << 0 << QList<int>{50, 40, 30, 20};
        QTest::newRow("dance") << 1 << QList<int>{10, 11, 12, 13};
        QTest::newRow("only exactly one loads dance") << 2 << QList<int>{50, 40, 30, 20};
    }

    void loadedProgramIsShownAndNotSent()
    {
        QFETCH(int, danceByte);
        QFETCH(QList<int>, levels);
        setSetup(14, danceByte);
        parameterImage = loadedImage();
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        const char *sliders[] = {"sldr_output", "sldr_direct", "sldr_effect", "sldr_music"};
        const char *boxes[] = {"spinBox_output", "spinBox_direct", "spinBox_effect", "spinBox_music"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(slider(sliders[i])->value(), levels[i]);
            QCOMPARE(box(boxes[i])->value(), levels[i] * 0.5 - 30.5);
        }
        QCOMPARE(box("spinBox_music_delay")->text(), QStringLiteral("7.7毫秒"));
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void changedanceReloadsTheLevelsOnly()
    {
        parameterImage = loadedImage();
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        parameterImage.setValue(Field::CentreDelay, 3);
        setSetup(14, 1);
        m_page->changedance();
        QCOMPARE(slider("sldr_output")->value(), 10);
        QCOMPARE(slider("sldr_music")->value(), 13);
        QCOMPARE(slider("sldr_music_delay")->value(), 77);
        setSetup(14, 0);
        m_page->changedance();
        QCOMPARE(slider("sldr_effect")->value(), 30);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void pendingEditStaysWithItsSet_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("editedByte");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("sing to dance") << 0 << 1 << 332 << 11;
        QTest::newRow("dance to sing") << 1 << 0 << 448 << 40;
    }

    void pendingEditStaysWithItsSet()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, editedByte);
        QFETCH(int, shownAfter);
        parameterImage = loadedImage();
        setSetup(14, from);
        m_page->changedance();
        ProgramImage expected = parameterImage;
        QVERIFY(edit(page(), "sldr_direct", "slider:33"));
        setSetup(14, to);
        m_page->changedance();
        QCOMPARE(OnlineUnit::sentValues(m_online.drain(), CenterParam, 1), QList<int>{33});
        expected.data()[editedByte] = 33;
        QVERIFY(parameterImage == expected);
        QCOMPARE(slider("sldr_direct")->value(), shownAfter);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void centreMaximumLimitsTheOutput_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("sliderTop");
        QTest::addColumn<double>("boxTop");
        QTest::newRow("centre maximum") << 3 << 40 << -10.5;
        QTest::newRow("sub maximum is not ours") << 2 << 61 << 0.0;
        QTest::newRow("music maximum is not ours") << 1 << 61 << 0.0;
    }

    void centreMaximumLimitsTheOutput()
    {
        QFETCH(int, which);
        QFETCH(int, sliderTop);
        QFETCH(double, boxTop);
        QVERIFY(edit(page(), "sldr_output", "slider:61"));
        m_online.tickUntilQuiet(2);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, 40, which);
        QCOMPARE(slider("sldr_output")->maximum(), sliderTop);
        QCOMPARE(box("spinBox_output")->maximum(), boxTop);
        QCOMPARE(slider("sldr_direct")->maximum(), 61);
        // The shown value follows the limit; the pending one waits for an edit.
        QCOMPARE(slider("sldr_output")->value(), sliderTop);
        QCOMPARE(m_page->value(FormCenterParams::Output), 61);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void coversFollowLocksAndMode_data()
    {
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("vol");
        QTest::addColumn<bool>("param");
        QTest::addColumn<bool>("delay");
        QTest::newRow("free") << 0x00 << 1 << false << false << false;
        QTest::newRow("centre parameters") << 0x80 << 1 << false << true << true;
        QTest::newRow("centre volume") << 0x40 << 1 << true << false << false;
        QTest::newRow("automatic mode") << 0x00 << 0 << true << true << false;
        QTest::newRow("other groups do not cover") << 0x3F << 1 << false << false << false;
    }

    void coversFollowLocksAndMode()
    {
        QFETCH(int, flagsB);
        QFETCH(int, mode);
        QFETCH(bool, vol);
        QFETCH(bool, param);
        QFETCH(bool, delay);
        m_online.setLocks(0, flagsB);
        setSetup(15, mode);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QCOMPARE(!child<QWidget>(page(), "THR_vol")->isHidden(), vol);
        QCOMPARE(!child<QWidget>(page(), "THR_param")->isHidden(), param);
        m_online.tickUntilQuiet(1);
        QCOMPARE(!child<QWidget>(page(), "THR_param_2")->isHidden(), delay);
        // Keys on every control: only the uncovered ones change their value.
        struct Poke { const char *control; FormCenterParams::Value value; bool shut; };
        const Poke pokes[] = {
            {"sldr_output", FormCenterParams::Output, vol},
            {"spinBox_output", FormCenterParams::Output, vol},
            {"sldr_direct", FormCenterParams::Direct, param},
            {"spinBox_effect", FormCenterParams::Effect, param},
            {"sldr_music", FormCenterParams::Music, param},
            {"sldr_music_delay", FormCenterParams::Delay, delay},
            {"spinBox_music_delay", FormCenterParams::Delay, delay},
        };
        QList<int> before;
        for (const Poke &p : pokes)
            before << m_page->value(p.value);
        for (const Poke &p : pokes) {
            QWidget *w = child<QWidget>(page(), p.control);
            QCOMPARE(w->isEnabled(), !p.shut);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Up);
        }
        for (int i = 0; i < int(std::size(pokes)); ++i)
            QCOMPARE(m_page->value(pokes[i].value) != before[i], !pokes[i].shut);
        QCOMPARE(m_online.tickUntilQuiet(2).empty(), vol && param && delay);
    }

private:
    IDEVICE *device() const { return m_online.device(); }
    QWidget *page() const { return m_page.get(); }
    QSlider *slider(const QString &name) const { return child<QSlider>(page(), name); }
    QDoubleSpinBox *box(const QString &name) const { return child<QDoubleSpinBox>(page(), name); }
    void setSetup(int index, int value) { device()->setSetupByteChecked(index, value); }

    OnlineUnit m_online;
    std::unique_ptr<FormCenterParams> m_page;
    std::vector<unitemu::LoggedFrame> m_sent;
};

QTEST_MAIN(TestCenterParams)
#include "tst_centerparams.moc"
