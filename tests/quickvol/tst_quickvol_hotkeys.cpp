#include "CGlobalShortcut.h"
#include "Form3Vol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "ProgramImage.h"
#include "RefreshCode.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {
constexpr int MainParam = 0x70;
constexpr int EffectParam = 0x40;
}

// The hot keys through a real X server: xdotool presses them while the strip's
// window does not even have the keyboard; what they send reaches the emulated unit.
class TestQuickVolumeHotKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        QVERIFY(m_online.start());
    }

    void cleanupTestCase() { m_online.stop(); }

    void init()
    {
        m_online.device()->setStatusByte(0, 0);
        m_online.device()->setStatusByte(1, 0);
        m_strip = m_online.host().make<Form3Vol>();
        m_strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
        for (CGlobalShortcut *key : m_strip->hotKeys())
            if (!key->isRegistered())
                QSKIP("the X server refused a hot key");
    }

    void cleanup() { m_strip.reset(); }

    void keysStepTheVolumes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("expected");
        QTest::newRow("ctrl+a music up") << "ctrl+a" << "sldrmusicvol" << 22;
        QTest::newRow("ctrl+q music down") << "ctrl+q" << "sldrmusicvol" << 20;
        QTest::newRow("ctrl+s mike up") << "ctrl+s" << "sldrmikevol" << 22;
        QTest::newRow("ctrl+w mike down") << "ctrl+w" << "sldrmikevol" << 20;
        QTest::newRow("ctrl+d effect up") << "ctrl+d" << "sldreffectvol" << 22;
        QTest::newRow("ctrl+e effect down") << "ctrl+e" << "sldreffectvol" << 20;
    }

    void keysStepTheVolumes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, slider);
        QFETCH(int, expected);
        press(keys);
        QTRY_COMPARE(sliderValue(slider), expected);
    }

    void keysStopAtTheMaximum_data()
    {
        QTest::addColumn<int>("which");     // the setup maximum's kind
        QTest::addColumn<int>("imageByte"); // where a program keeps the volume
        QTest::addColumn<int>("key");       // index of the down key; the up key follows
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("id");
        QTest::newRow("music") << 1 << 172 << 0 << MainParam << 0;
        QTest::newRow("microphone") << 0 << 16 << 2 << EffectParam << 1;
        QTest::newRow("effect") << 4 << 120 << 4 << EffectParam << 16;
    }

    void keysStopAtTheMaximum()
    {
        QFETCH(int, which);
        QFETCH(int, imageByte);
        QFETCH(int, key);
        QFETCH(int, command);
        QFETCH(int, id);
        const QString downKey = m_strip->hotKeys()[key]->shortcut().toString().toLower();
        const QString upKey = m_strip->hotKeys()[key + 1]->shortcut().toString().toLower();
        // Maximum step 41 (-10 dB for music and effect); a program above it is loaded.
        m_online.device()->broadcastRefresh(RefreshCode::SetupValueChanged, 41, which);
        m_online.device()->liveImage().data()[imageByte] = 55;
        m_online.device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
        m_online.drain();

        pressAndWait(upKey, key + 1);
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(), command, id), QList<int>{41});
        pressAndWait(downKey, key);
        QCOMPARE(OnlineUnit::sentValues(m_online.tickUntilQuiet(), command, id), QList<int>{40});
    }

    void keyStillWorksWithNumLockOn()
    {
        press(QStringLiteral("Num_Lock"));
        press(QStringLiteral("ctrl+a"));
        press(QStringLiteral("Num_Lock"));
        QTRY_COMPARE(sliderValue(QStringLiteral("sldrmusicvol")), 22);
    }

    void lockedMusicIgnoresItsKeys()
    {
        m_online.device()->setStatusByte(1, 0x01);
        m_online.device()->broadcastRefresh(RefreshCode::Connected, 0, 0);
        press(QStringLiteral("ctrl+a"));
        // The microphone key goes through the same path and marks when the
        // music key had its chance.
        press(QStringLiteral("ctrl+s"));
        QTRY_COMPARE(sliderValue(QStringLiteral("sldrmikevol")), 22);
        QCOMPARE(sliderValue(QStringLiteral("sldrmusicvol")), 21);
        QCOMPARE(int(m_strip->musicVolume()), 21);
    }

    void keysOutliveTheStripThatHadThem()
    {
        m_strip.reset();
        press(QStringLiteral("ctrl+a")); // no owner left: nothing to call
        CGlobalShortcut again(QKeySequence(QStringLiteral("Ctrl+A")));
        QVERIFY(again.isRegistered());
        QSignalSpy spy(&again, &CGlobalShortcut::activated);
        press(QStringLiteral("ctrl+a"));
        QTRY_COMPARE(spy.count(), 1);
        // Disabled, it keeps the grab but stays quiet; a second key marks when
        // the first one's press has been handled.
        again.setEnabled(false);
        CGlobalShortcut marker(QKeySequence(QStringLiteral("Ctrl+S")));
        QSignalSpy markerSpy(&marker, &CGlobalShortcut::activated);
        press(QStringLiteral("ctrl+a"));
        press(QStringLiteral("ctrl+s"));
        QTRY_COMPARE(markerSpy.count(), 1);
        QCOMPARE(spy.count(), 1);
    }

private:
    void press(const QString &keys)
    {
        QProcess xdotool;
        xdotool.start(m_xdotool, {QStringLiteral("key"), keys});
        QVERIFY(xdotool.waitForFinished(10000));
        QCOMPARE(xdotool.exitCode(), 0);
    }

    // Presses keys and waits until the strip's hot key `index` has fired.
    void pressAndWait(const QString &keys, int index)
    {
        QSignalSpy fired(m_strip->hotKeys()[index], &CGlobalShortcut::activated);
        press(keys);
        QTRY_COMPARE(fired.count(), 1);
    }

    int sliderValue(const QString &name) const
    {
        auto *s = m_strip->findChild<QSlider *>(name);
        return s ? s->value() : -1;
    }

    OnlineUnit m_online;
    QString m_xdotool;
    std::unique_ptr<Form3Vol> m_strip;
};

QTEST_MAIN(TestQuickVolumeHotKeys)
#include "tst_quickvol_hotkeys.moc"
