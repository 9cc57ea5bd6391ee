#include "CompressorCur.h"
#include "FormMainVol.h"
#include "FormSubParams.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "ParameterImage.h"
#include "RefreshCode.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <memory>

using namespace pagetest;
using ProgramImageLayout::Field;

namespace {
constexpr int SubParam = 0xB0;
constexpr int CompOn = 0x28;
constexpr int CompThreshold = 0x2B;
constexpr int CompRatio = 0x2C;
constexpr int SetupByte = 0xD1;
constexpr int SubChannel = 2;

// A program whose sing and dance levels differ everywhere.
ProgramImage loadedImage()
{
    ProgramImage image;
    const std::pair<Field, int> bytes[] = {
        {Field::SubVolumeSing, 50},       {Field::SubPhaseSing, 0},       {Field::SubDirectVolumeSing, 30},
        {Field::SubMusicVolumeSing, 20},  {Field::SubVolumeDance, 10},    {Field::SubPhaseDance, 1},
        {Field::SubDirectVolumeDance, 11}, {Field::SubMusicVolumeDance, 12}, {Field::SubMusicDelay, 7},
        {Field::SubCompressor, 1},        {Field::SubCompressorThreshold, 25}, {Field::SubCompressorRatio, 3},
    };
    for (auto [field, v] : bytes)
        image.setValue(field, v);
    image.markValid();
    return image;
}
}

class TestSubParams : public QObject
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
        m_page = std::make_unique<FormSubParams>();
        m_page->show();
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        m_sent = m_online.tickUntilQuiet(1);
    }

    void cleanup()
    {
        if (m_recorder) {
            device()->removeDispWidget(m_recorder.get());
            m_recorder.reset();
        }
        m_page.reset();
    }

    void constructionSendsNothingAndSetsTheTexts()
    {
        QVERIFY(m_sent.empty());
        QCOMPARE(slider("sldr_outputgain")->value(), 41);
        QCOMPARE(box("spinBox_outputgain")->text(), QStringLiteral("0.0dB"));
        QCOMPARE(box("spinBox_direct_gain")->text(), QStringLiteral("-10.0dB"));
        QCOMPARE(box("spinbox_comp_threshold")->text(), QStringLiteral("0.0dBu"));
        QVERIFY(child<QRadioButton>(page(), "btn_phase_0")->isChecked());
        QVERIFY(child<QRadioButton>(page(), "btn_comp_off")->isChecked());
        QCOMPARE(child<QGroupBox>(page(), "groupBox_comp")->title(), QStringLiteral("压缩"));
        QCOMPARE(child<QLabel>(page(), "label_title")->text(), QStringLiteral("超低音"));
    }

    void editGoesOutOnTheTick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown"); // the box's text afterwards, when given
        QTest::addColumn<int>("which");     // the setup refresh it raises, or -1
        QTest::newRow("output slider") << "sldr_outputgain" << "slider:50" << SubParam << 0 << 50 << "" << -1;
        QTest::newRow("output -3.2 steps down") << "spinBox_outputgain" << "type:-3.2" << SubParam << 0 << 34
                                                << "-3.5dB" << -1;
        QTest::newRow("output +10") << "spinBox_outputgain" << "type:10" << SubParam << 0 << 61 << "" << -1;
        QTest::newRow("direct -30.5 is silence") << "spinBox_direct_gain" << "type:-30.5" << SubParam << 2 << 0
                                                 << "静音" << -1;
        QTest::newRow("music slider") << "sldr_musicgain" << "slider:10" << SubParam << 3 << 10 << "" << -1;
        QTest::newRow("delay 0.7 ms") << "spinBox_delay" << "type:0.7" << SubParam << 4 << 7 << "0.7毫秒" << -1;
        QTest::newRow("delay slider") << "sldr_delay" << "slider:50" << SubParam << 4 << 50 << "" << -1;
        QTest::newRow("phase 180") << "btn_phase_180" << "click" << SubParam << 1 << 1 << "" << -1;
        QTest::newRow("compressor on") << "btn_comp_on" << "click" << CompOn << SubChannel << 1 << "" << -1;
        QTest::newRow("threshold slider") << "slider_comp_threshold" << "slider:25" << CompThreshold << SubChannel
                                          << 25 << "" << -1;
        QTest::newRow("threshold 16 dBu") << "spinbox_comp_threshold" << "type:16" << CompThreshold << SubChannel
                                          << 72 << "16.0dBu" << -1;
        QTest::newRow("ratio item") << "spinbox_comp_ratio" << "combo:3" << CompRatio << SubChannel << 3 << "" << -1;
        QTest::newRow("ratio slider") << "slider_comp_ratio" << "slider:6" << CompRatio << SubChannel << 6 << ""
                                      << -1;
        QTest::newRow("sing volume") << "spinbox_sub_sing" << "type:4.5" << SetupByte << 13 << 50 << "" << 48;
        QTest::newRow("dance volume") << "spinbox_sub_dance" << "type:-20" << SetupByte << 14 << 1 << "" << 49;
        QTest::newRow("manual mode") << "comboBox_sub_mode" << "combo:0" << SetupByte << 15 << 0 << "" << 50;
        QTest::newRow("sing selection") << "pushButton_sing" << "click" << SetupByte << 13 << 41 << "" << -1;
    }

    void editGoesOutOnTheTick()
    {
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(int, command);
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(int, which);
        // Manual, so that the sing and dance buttons take clicks; set unfocused, so not an edit.
        child<QComboBox>(page(), "comboBox_sub_mode")->setCurrentIndex(1);
        QVERIFY(m_online.tickUntilQuiet(1).empty());
        record();
        QVERIFY(edit(page(), control, action));
        if (!shown.isEmpty())
            QCOMPARE(box(control)->text(), shown);
        m_sent = m_online.tickUntilQuiet(3);
        // Typing raises the counter on every key: at most two sends, all of the latest value.
        const QList<int> sent = OnlineUnit::sentValues(m_sent, command, id);
        QVERIFY2(!sent.isEmpty() && sent.size() <= 2, qPrintable(QString::number(sent.size())));
        QCOMPARE(sent, QList<int>(sent.size(), value));
        QCOMPARE(m_sent.size(), std::size_t(sent.size()));
        int raised = 0;
        for (const auto &r : m_recorder->seen)
            if (r[0] == RefreshCode::SetupValueChanged) {
                QCOMPARE(r[2], which);
                QCOMPARE(r[1], value);
                ++raised;
            }
        QCOMPARE(raised > 0, which >= 0);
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
        QVERIFY(focus(slider("sldr_outputgain")));
        for (int v : steps)
            slider("sldr_outputgain")->setValue(v);
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(1), SubParam, 0), QList<int>{steps.last()});
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(2), SubParam, 0),
                 QList<int>(sends - 1, steps.last()));
    }

    void editIsMirroredIntoTheSetInForce_data()
    {
        QTest::addColumn<int>("danceByte");
        QTest::addColumn<bool>("dance");
        QTest::newRow("sing") << 0 << false;
        QTest::newRow("dance") << 1 << true;
        QTest::newRow("a dance volume in byte 14 mirrors into sing") << 2 << false;
    }

    void editIsMirroredIntoTheSetInForce()
    {
        QFETCH(int, danceByte);
        QFETCH(bool, dance);
        setSetup(14, danceByte);
        m_page->changedance();
        QVERIFY(edit(page(), "btn_phase_180", "click"));
        QVERIFY(edit(page(), "sldr_directgain", "slider:20"));
        QVERIFY(edit(page(), "sldr_outputgain", "slider:30"));
        // Phase, direct and output: all on one tick in the sing set, one a tick in the dance set.
        const QList<QList<int>> expected = dance ? QList<QList<int>>{{1}, {2}, {0}} : QList<QList<int>>{{1, 2, 0}, {}, {}};
        for (const QList<int> &ids : expected) {
            QList<int> sentIds;
            for (const auto &f : m_online.tickUntilQuiet(1))
                if (f.command == SubParam)
                    sentIds << f.data[0];
            QCOMPARE(sentIds, ids);
        }
        const int live = dance ? 411 : 289;
        const int other = dance ? 289 : 411;
        QCOMPARE(int(parameterImage.data()[live]), 30);
        QCOMPARE(int(parameterImage.data()[live + 1]), 1);
        QCOMPARE(int(parameterImage.data()[live + 2]), 20);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(parameterImage.data()[other + i]), 0);
    }

    void loadedProgramIsShownAndNotSent_data()
    {
        QTest::addColumn<int>("danceByte");
        QTest::addColumn<QList<int>>("levels"); // output, direct, music, phase
        QTest::newRow("sing") << 0 << QList<int>{50, 30, 20, 0};
        QTest::newRow("dance") << 1 << QList<int>{10, 11, 12, 1};
        QTest::newRow("any non-zero byte 14 loads dance") << 2 << QList<int>{10, 11, 12, 1};
    }

    void loadedProgramIsShownAndNotSent()
    {
        QFETCH(int, danceByte);
        QFETCH(QList<int>, levels);
        setSetup(14, danceByte);
        parameterImage = loadedImage();
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        QCOMPARE(slider("sldr_outputgain")->value(), levels[0]);
        QCOMPARE(box("spinBox_outputgain")->value(), levels[0] * 0.5 - 20.5);
        QCOMPARE(slider("sldr_directgain")->value(), levels[1]);
        QCOMPARE(box("spinBox_music_gain")->value(), levels[2] * 0.5 - 30.5);
        QCOMPARE(child<QRadioButton>(page(), "btn_phase_180")->isChecked(), levels[3] == 1);
        QCOMPARE(box("spinBox_delay")->text(), QStringLiteral("0.7毫秒"));
        QVERIFY(child<QRadioButton>(page(), "btn_comp_on")->isChecked());
        QCOMPARE(box("spinbox_comp_threshold")->value(), -7.5);
        QCOMPARE(child<QComboBox>(page(), "spinbox_comp_ratio")->currentText(), QStringLiteral("16:1"));
        QCOMPARE(child<CompressorCur>(page(), "Compwidget")->threshold, -7.5f);
        QCOMPARE(int(child<CompressorCur>(page(), "Compwidget")->ratioIndex), 3);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void changedanceReloadsTheLevelsOnly()
    {
        parameterImage = loadedImage();
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        parameterImage.setValue(Field::SubMusicDelay, 40);
        parameterImage.setValue(Field::SubCompressorThreshold, 60);
        setSetup(14, 1);
        m_page->changedance();
        QCOMPARE(slider("sldr_outputgain")->value(), 10);
        QCOMPARE(slider("sldr_musicgain")->value(), 12);
        QVERIFY(child<QRadioButton>(page(), "btn_phase_180")->isChecked());
        QCOMPARE(slider("sldr_delay")->value(), 7);
        QCOMPARE(slider("slider_comp_threshold")->value(), 25);
        setSetup(14, 0);
        m_page->changedance();
        QCOMPARE(slider("sldr_outputgain")->value(), 50);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void pendingEditStaysWithItsSet_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("editedByte");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("sing to dance") << 0 << 1 << 289 << 10;
        QTest::newRow("dance to sing") << 1 << 0 << 411 << 50;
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
        const ProgramImage before = parameterImage;
        QVERIFY(edit(page(), "sldr_outputgain", "slider:33"));
        // The mode switches before the tick.
        setSetup(14, to);
        m_page->changedance();
        QCOMPARE(OnlineUnit::sentValues(m_online.drain(), SubParam, 0), QList<int>{33});
        QCOMPARE(int(parameterImage.data()[editedByte]), 33);
        ProgramImage expected = before;
        expected.data()[editedByte] = 33;
        QVERIFY(parameterImage == expected);
        QCOMPARE(slider("sldr_outputgain")->value(), shownAfter);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void modeStripSwitchSendsThePendingEditFirst()
    {
        // The mode strip as the device panel wires it.
        FormMainVol strip;
        connect(&strip, &FormMainVol::changedance, m_page.get(), &FormSubParams::changedance);
        parameterImage = loadedImage();
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        m_online.tickUntilQuiet(2);
        QVERIFY(edit(page(), "sldr_musicgain", "slider:44"));
        child<QAbstractButton>(&strip, "pushButtondance")->click();
        QCOMPARE(slider("sldr_musicgain")->value(), 12);
        const auto frames = m_online.tickUntilQuiet(2);
        // The edit reaches the unit while it still plays the sing set.
        QVERIFY(frames.size() >= 2);
        QCOMPARE(int(frames[0].command), SubParam);
        QCOMPARE(frames[0].data, (std::vector<std::uint8_t>{3, 44}));
        QCOMPARE(int(frames[1].command), SetupByte);
        QCOMPARE(frames[1].data, (std::vector<std::uint8_t>{14, 1}));
        QCOMPARE(int(parameterImage.value(Field::SubMusicVolumeSing)), 44);
        QCOMPARE(int(parameterImage.value(Field::SubMusicVolumeDance)), 12);
    }

    void setupRefreshesLimitAndLoad_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("outputTop");   // sldr_outputgain maximum
        QTest::addColumn<double>("boxTop");   // spinBox_outputgain and the volume boxes' maximum
        QTest::addColumn<QString>("sing");
        QTest::addColumn<QString>("dance");
        QTest::addColumn<QString>("mode");
        QTest::newRow("sub maximum") << 40 << 2 << 40 << -0.5 << "-0.5dB" << "-0.5dB" << "自动";
        QTest::newRow("centre maximum is not ours") << 40 << 3 << 61 << 10.0 << "0.0dB" << "0.0dB" << "自动";
        QTest::newRow("file sing volume") << 45 << 32 << 61 << 10.0 << "2.0dB" << "0.0dB" << "自动";
        QTest::newRow("file dance volume") << 0 << 33 << 61 << 10.0 << "0.0dB" << "静音" << "自动";
        QTest::newRow("file mode above one") << 7 << 34 << 61 << 10.0 << "0.0dB" << "0.0dB" << "手动";
        QTest::newRow("own sub refresh ignored") << 7 << 50 << 61 << 10.0 << "0.0dB" << "0.0dB" << "自动";
    }

    void setupRefreshesLimitAndLoad()
    {
        QFETCH(int, value);
        QFETCH(int, which);
        QFETCH(int, outputTop);
        QFETCH(double, boxTop);
        QFETCH(QString, sing);
        QFETCH(QString, dance);
        QFETCH(QString, mode);
        // A focused slider clamped by a new maximum is not an edit.
        QVERIFY(edit(page(), "sldr_outputgain", "slider:61"));
        m_online.tickUntilQuiet(2);
        QVERIFY(focus(slider("sldr_outputgain")));
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, value, which);
        QCOMPARE(slider("sldr_outputgain")->maximum(), outputTop);
        for (const char *b : {"spinBox_outputgain", "spinbox_sub_sing", "spinbox_sub_dance"})
            QCOMPARE(box(b)->maximum(), boxTop);
        QCOMPARE(box("spinbox_sub_sing")->text(), sing);
        QCOMPARE(box("spinbox_sub_dance")->text(), dance);
        QCOMPARE(child<QComboBox>(page(), "comboBox_sub_mode")->currentText(), mode);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
    }

    void setupBlockReadKeepsVolumesWithinTheSubMaximum()
    {
        setSetup(5, 50);
        setSetup(13, 70);
        setSetup(14, 30);
        setSetup(15, 3);
        device()->broadcastRefresh(RefreshCode::SetupBlockRead, 0, 0);
        QCOMPARE(box("spinbox_sub_sing")->text(), QStringLiteral("4.5dB"));
        QCOMPARE(box("spinbox_sub_dance")->text(), QStringLiteral("-5.5dB"));
        QCOMPARE(child<QComboBox>(page(), "comboBox_sub_mode")->currentText(), QStringLiteral("手动"));
        QCOMPARE(m_page->value(FormSubParams::SingVolume), 50);
        QCOMPARE(m_page->value(FormSubParams::SubMode), 0);
        QVERIFY(m_online.tickUntilQuiet(2).empty());
        // The selection sends the volume of the chosen set.
        QVERIFY(edit(page(), "pushButton_dance", "click"));
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(1), SetupByte, 14), QList<int>{30});
    }

    void coversFollowLocksAndMode_data()
    {
        QTest::addColumn<int>("flagsB");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("levels"); // THR_vol and THR_param
        QTest::addColumn<bool>("rest");   // THR_param_2
        QTest::newRow("free") << 0x00 << 1 << false << false;
        QTest::newRow("sub parameters locked") << 0x20 << 1 << true << true;
        QTest::newRow("automatic mode") << 0x00 << 0 << true << false;
        QTest::newRow("other groups do not cover") << 0xDF << 1 << false << false;
    }

    void coversFollowLocksAndMode()
    {
        QFETCH(int, flagsB);
        QFETCH(int, mode);
        QFETCH(bool, levels);
        QFETCH(bool, rest);
        m_online.setLocks(0, flagsB);
        setSetup(15, mode);
        device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        QCOMPARE(!child<QWidget>(page(), "THR_vol")->isHidden(), levels);
        QCOMPARE(!child<QWidget>(page(), "THR_param")->isHidden(), levels);
        m_online.tickUntilQuiet(1);
        QCOMPARE(!child<QWidget>(page(), "THR_param_2")->isHidden(), rest);
        // Keys and clicks on every control: only the uncovered ones change their value.
        struct Poke { const char *control; FormSubParams::Value value; bool shut; };
        const Poke pokes[] = {
            {"sldr_outputgain", FormSubParams::Output, levels},
            {"spinBox_outputgain", FormSubParams::Output, levels},
            {"sldr_musicgain", FormSubParams::Music, levels},
            {"btn_phase_180", FormSubParams::Phase, levels},
            {"sldr_delay", FormSubParams::Delay, rest},
            {"slider_comp_threshold", FormSubParams::CompressorThreshold, rest},
            {"btn_comp_on", FormSubParams::CompressorOn, rest},
        };
        QList<int> before;
        for (const Poke &p : pokes)
            before << m_page->value(p.value);
        for (const Poke &p : pokes) {
            QWidget *w = child<QWidget>(page(), p.control);
            QCOMPARE(w->isEnabled(), !p.shut);
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                b->click();
            } else {
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Up);
            }
        }
        QCOMPARE(child<QWidget>(page(), "Compwidget")->isEnabled(), !rest);
        for (int i = 0; i < int(std::size(pokes)); ++i)
            QCOMPARE(m_page->value(pokes[i].value) != before[i], !pokes[i].shut);
        QCOMPARE(m_online.tickUntilQuiet(2).empty(), levels && rest);
    }

    void singDanceButtonsFollowTheMode()
    {
        auto *sing = child<QPushButton>(page(), "pushButton_sing");
        auto *dance = child<QPushButton>(page(), "pushButton_dance");
        QVERIFY(edit(page(), "comboBox_sub_mode", "combo:0"));
        m_online.tickUntilQuiet(1);
        QVERIFY(!sing->isEnabled());
        QVERIFY(!dance->isEnabled());
        QVERIFY(sing->styleSheet().contains(QLatin1String("sub_pop.png")));
        QVERIFY(dance->styleSheet().contains(QLatin1String("sub_pop.png")));
        QVERIFY(edit(page(), "comboBox_sub_mode", "combo:1"));
        m_online.tickUntilQuiet(1);
        QVERIFY(sing->isEnabled());
        QVERIFY(dance->styleSheet().contains(QLatin1String("sub_down.png")));
        QVERIFY(sing->styleSheet().contains(QLatin1String("sub_pop.png")));
    }

    void curveDragIsSentOnTheTickThatSeesIt_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("value");
        QTest::newRow("threshold -7.3 dB") << 0 << -7.3f << 0 << CompThreshold << 25;
        QTest::newRow("threshold at the top") << 0 << 16.0f << 0 << CompThreshold << 72;
        QTest::newRow("ratio 32:1") << 1 << 0.0f << 4 << CompRatio << 4;
    }

    void curveDragIsSentOnTheTickThatSeesIt()
    {
        QFETCH(int, handle);
        QFETCH(float, threshold);
        QFETCH(int, ratio);
        QFETCH(int, command);
        QFETCH(int, value);
        auto *curve = child<CompressorCur>(page(), "Compwidget");
        curve->threshold = threshold;
        curve->ratioIndex = std::uint8_t(ratio);
        curve->lastMovedHandle = std::int8_t(handle);
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(1), command, SubChannel), QList<int>{value});
        QCOMPARE(int(curve->lastMovedHandle), -1);
        if (command == CompThreshold) {
            QCOMPARE(slider("slider_comp_threshold")->value(), value);
            QCOMPARE(box("spinbox_comp_threshold")->value(), value * 0.5 - 20);
        } else {
            QCOMPARE(child<QComboBox>(page(), "spinbox_comp_ratio")->currentIndex(), value);
            QCOMPARE(slider("slider_comp_ratio")->value(), value);
        }
    }

private:
    IDEVICE *device() const { return m_online.device(); }
    QWidget *page() const { return m_page.get(); }
    QSlider *slider(const QString &name) const { return child<QSlider>(page(), name); }
    QDoubleSpinBox *box(const QString &name) const { return child<QDoubleSpinBox>(page(), name); }
    void setSetup(int index, int value) { device()->setSetupByteChecked(index, value); }
    void record()
    {
        m_recorder = std::make_unique<RefreshRecorder>();
        device()->addDispWidget(m_recorder.get());
    }

    OnlineUnit m_online;
    std::unique_ptr<FormSubParams> m_page;
    std::unique_ptr<RefreshRecorder> m_recorder;
    std::vector<unitemu::LoggedFrame> m_sent;
};

QTEST_MAIN(TestSubParams)
#include "tst_subparams.moc"
