/*
 * Checks how two lock bytes map to lock groups, and when a group's cover is shown. Two tests are
 * driven by tables: QTest runs the slot with the _data suffix first, then the test once per row.
 * The others set bits or ask about covers directly. Expected bytes and masks are literals, so a
 * changed mapping in LockFlags fails here instead of being followed.
 */
#include "LockFlags.h"

#include <QtTest>

// Lets a QTest table column carry LockGroup values to QFETCH.
Q_DECLARE_METATYPE(LockGroup)

class TestLockFlags : public QObject
{
    Q_OBJECT

private slots:
    void groupBits_data();
    void groupBits();
    void decodeStatus_data();
    void decodeStatus();
    void setLockedTouchesOnlyItsBit();
    void covers();
};

// Byte, mask and texts of each group, written out by hand.
void TestLockFlags::groupBits_data()
{
    // Column names and types must match the QFETCH lines in groupBits(), which look the values up
    // by name.
    QTest::addColumn<LockGroup>("group");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("tabText");
    QTest::addColumn<QString>("english");
    QTest::newRow("A0") << LockGroup::MicVolume << 0 << 0x01 << QString::fromUtf8("话筒音量") << "MIC Volume";
    QTest::newRow("A1") << LockGroup::MicParameters << 0 << 0x02 << QString::fromUtf8("话筒参数") << "MIC Parameters";
    QTest::newRow("A2") << LockGroup::EffectParameters << 0 << 0x04 << QString::fromUtf8("效果参数") << "Effect Parameter";
    QTest::newRow("A3") << LockGroup::FeedbackSuppression << 0 << 0x08 << QString::fromUtf8("反馈抑制") << "Feedback Cancel";
    QTest::newRow("A4") << LockGroup::Programs << 0 << 0x10 << QString::fromUtf8("程式") << "Program";
    // An empty QString stands for a group that has no text of that kind. QCOMPARE treats null and
    // empty strings as equal, so a null or an empty text in the info both pass.
    QTest::newRow("A5") << LockGroup::EffectVolume << 0 << 0x20 << QString::fromUtf8("效果音量") << QString();
    QTest::newRow("B0") << LockGroup::MusicVolume << 1 << 0x01 << QString::fromUtf8("音乐音量") << "Music Volume";
    QTest::newRow("B1") << LockGroup::MusicParameters << 1 << 0x02 << QString::fromUtf8("音乐参数") << "Music Parameter";
    QTest::newRow("B2") << LockGroup::MusicPitch << 1 << 0x04 << QString::fromUtf8("音乐变调") << "Music Pitch";
    QTest::newRow("B3") << LockGroup::MasterVolume << 1 << 0x08 << QString() << "Master Volume";
    QTest::newRow("B4") << LockGroup::SubVolume << 1 << 0x10 << QString::fromUtf8("超低音音量") << QString();
    QTest::newRow("B5") << LockGroup::SubParameters << 1 << 0x20 << QString::fromUtf8("超低音参数") << QString();
    QTest::newRow("B6") << LockGroup::CentreVolume << 1 << 0x40 << QString::fromUtf8("中置音量") << QString();
    QTest::newRow("B7") << LockGroup::CentreParameters << 1 << 0x80 << QString::fromUtf8("中置参数") << QString();
}

void TestLockFlags::groupBits()
{
    QFETCH(LockGroup, group);
    QFETCH(int, byte);
    QFETCH(int, mask);
    QFETCH(QString, tabText);
    QFETCH(QString, english);

    const LockGroupInfo &info = LockFlags::info(group);
    QCOMPARE(info.byte, byte);
    QCOMPARE(int(info.mask), mask);
    QCOMPARE(QString::fromUtf8(info.tabText), tabText);
    QCOMPARE(QString::fromUtf8(info.englishText), english);

    // Puts the mask into the byte the group belongs to and leaves the other at 0. Music Pitch,
    // with byte 1 and mask 0x04, gives a = 0x00 and b = 0x04; the inverted pair used at the end is
    // 0xFF and 0xFB.
    const std::uint8_t a = byte == 0 ? std::uint8_t(mask) : 0;
    const std::uint8_t b = byte == 1 ? std::uint8_t(mask) : 0;
    // exactly this group is locked by its own bit
    for (int g = 0; g < LockFlags::GroupCount; ++g)
        QCOMPARE(LockFlags::isLocked(a, b, LockGroup(g)), LockGroup(g) == group);
    // and every other bit leaves it unlocked
    QVERIFY(!LockFlags::isLocked(std::uint8_t(~a), std::uint8_t(~b), group));
}

void TestLockFlags::decodeStatus_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QList<int>>("locked");
    QTest::addColumn<bool>("any");
    QTest::newRow("none") << 0x00 << 0x00 << QList<int>{} << false;
    QTest::newRow("programs only") << 0x10 << 0x00 << QList<int>{int(LockGroup::Programs)} << true;
    QTest::newRow("sub parameters") << 0x00 << 0x20 << QList<int>{int(LockGroup::SubParameters)} << true;
    QTest::newRow("master volume alone") << 0x00 << 0x08 << QList<int>{int(LockGroup::MasterVolume)} << true;
    // Bits 6 and 7 of the first byte belong to no group in the table above, so no group reads as
    // locked, yet anyLocked() still reports true because it looks at the whole bytes.
    QTest::newRow("spare bits of A") << 0xC0 << 0x00 << QList<int>{} << true;
    QTest::newRow("centre both") << 0x00 << 0xC0
                                 << QList<int>{int(LockGroup::CentreVolume), int(LockGroup::CentreParameters)} << true;
    // The same mask in both bytes means a different group in each, so this row covers both bytes
    // being decoded together.
    QTest::newRow("mic and music params") << 0x02 << 0x02
                                          << QList<int>{int(LockGroup::MicParameters), int(LockGroup::MusicParameters)}
                                          << true;
}

void TestLockFlags::decodeStatus()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QList<int>, locked);
    QFETCH(bool, any);

    // The record starts out zeroed; the first byte becomes a() and the second b().
    std::uint8_t status[62] = {};
    status[0] = std::uint8_t(a);
    status[1] = std::uint8_t(b);
    status[2] = 0xFF; // neighbouring status bytes do not leak in
    const LockFlags flags = LockFlags::fromRecord(status);
    QCOMPARE(int(flags.a()), a);
    QCOMPARE(int(flags.b()), b);
    QCOMPARE(flags.anyLocked(), any);
    // Walks all groups, not just the listed ones, so a group wrongly reported as locked fails as
    // well as one that is missed.
    for (int g = 0; g < LockFlags::GroupCount; ++g)
        QCOMPARE(flags.isLocked(LockGroup(g)), locked.contains(g));
}

void TestLockFlags::setLockedTouchesOnlyItsBit()
{
    // Starts with a spare bit set to show that setLocked() keeps bits it does not own: 0x40 with
    // Programs (0x10) becomes 0x50, and clearing Programs gives 0x40 again.
    LockFlags flags(0x40, 0x00);
    flags.setLocked(LockGroup::Programs, true);
    flags.setLocked(LockGroup::CentreParameters, true);
    QCOMPARE(int(flags.a()), 0x50);
    QCOMPARE(int(flags.b()), 0x80);
    flags.setLocked(LockGroup::Programs, false);
    QCOMPARE(int(flags.a()), 0x40);
    QVERIFY(flags == LockFlags(0x40, 0x80));
    // Count is the end marker and no real group: setting it changes neither byte, and asking for
    // it answers false.
    flags.setLocked(LockGroup::Count, true);
    QVERIFY(flags == LockFlags(0x40, 0x80));
    QVERIFY(!flags.isLocked(LockGroup::Count));
    // A null record is accepted and gives the same flags as a default-constructed object.
    QVERIFY(LockFlags::fromRecord(nullptr) == LockFlags());
}

void TestLockFlags::covers()
{
    // Only Sub Parameters (0x20 in the second byte) is locked, so any cover shown for a centre
    // group below cannot come from a lock.
    const LockFlags sub(0x00, 0x20);
    QVERIFY(sub.coverShown(LockGroup::SubParameters, false, 1));
    QVERIFY(!sub.coverShown(LockGroup::CentreParameters, false, 1));
    // in automatic mode a mode-dependent cover shows without a lock
    QVERIFY(sub.coverShown(LockGroup::CentreVolume, true, 0));
    // Without a lock, the cover needs both the automatic flag and a last argument of 0; this line
    // and the next change one of them at a time.
    QVERIFY(!sub.coverShown(LockGroup::CentreVolume, true, 1));
    QVERIFY(!sub.coverShown(LockGroup::CentreVolume, false, 0));
}

// Runs without an application object, so code tested here must not depend on one or on an event
// loop.
QTEST_APPLESS_MAIN(TestLockFlags)
#include "tst_lock_flags.moc"
