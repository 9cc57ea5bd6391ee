/*
 * Tests the CDialogProg program manager on two kinds of device: the running unit's, whose store
 * stays empty whatever the buttons do, and a bare CLocalDevice, whose store really keeps programs.
 * A dialog gets its device through the widget of a ListenerHost, so the device and host must
 * outlive it. Button clicks change the store at once, but the table is filled again only by
 * broadcastRefresh(), so tests check the store first and the table after a refresh. Name and file
 * dialogs are answered from closeModalsDuring() while the click is still blocked.
 */
#include "ModalCloser.h"
#include "OnlineUnit.h"

#include "CDialogInput.h"
#include "CDialogProg.h"
#include "CLocalDevice.h"
#include "IDEVICE.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Name = CDialogProg::Name;

// Builds the stored form of a name: blanks throughout, then the text laid over the front. "Live"
// gives four letters and twelve blanks. Longer text is cut at NameBytes, and no terminating zero
// is kept.
Name nameOf(const char *text)
{
    Name n;
    n.fill(' ');
    for (int i = 0; text[i] && i < CDialogProg::NameBytes; ++i)
        n[std::size_t(i)] = std::uint8_t(text[i]);
    return n;
}

// Stops the run when the child is missing, so the result needs no null check.
template <typename T>
T *child(QWidget *w, const char *name)
{
    auto *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Types `text` into the name dialog and confirms it.
std::function<void(QDialog *)> typeName(const QString &text)
{
    // The text is captured by value because the returned function is called after typeName() has
    // ended. A dialog of another class is left alone, and closeModalsDuring() then rejects it.
    return [text](QDialog *d) {
        if (auto *input = qobject_cast<CDialogInput *>(d)) {
            child<QLineEdit>(input, "edtProgName")->setText(text);
            input->accept();
        }
    };
}

// Buttons that need a used slot: disabled while the current slot is empty, enabled once a refresh
// has shown it as used.
const QStringList guardedButtons{QStringLiteral("btnLoad"), QStringLiteral("btnDelete"), QStringLiteral("btnWrite"),
                                 QStringLiteral("btnRename")};
}

class TestProgManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.start());
    }

    void cleanupTestCase() { m_unit.stop(); }

    // Through the device proxy the store holds nothing: sixteen unused,
    // unnamed slots, and nothing a button does changes that or reaches the unit.
    void realRoadListsSixteenEmptySlots()
    {
        CDialogProg dialog(m_unit.host().widget());
        auto *table = child<QTableWidget>(&dialog, "progTable");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Program Manager"));
        QCOMPARE(table->rowCount(), CDialogProg::SlotCount);
        for (int row = 0; row < CDialogProg::SlotCount; ++row) {
            // Column 0 holds the slot number counted from 1, column 1 the used mark, which is
            // empty for a free slot, and column 2 the name in its full sixteen characters.
            QCOMPARE(table->item(row, 0)->text(), QString::number(row + 1));
            QCOMPARE(table->item(row, 1)->text(), QString());
            QCOMPARE(table->item(row, 2)->text(), QString(16, QLatin1Char(' ')));
        }
        QCOMPARE(table->currentRow(), 0);
        // The name column takes what the table's width leaves after 90 pixels for the rest.
        QCOMPARE(table->columnWidth(2), table->width() - 90);
        for (const QString &name : guardedButtons)
            QVERIFY2(!child<QPushButton>(&dialog, name.toLatin1().constData())->isEnabled(), qPrintable(name));

        // Throws away earlier frames, so the empty drain() at the end speaks only for the save and
        // the refresh.
        m_unit.drain();
        closeModalsDuring([&] { child<QPushButton>(&dialog, "btnSave")->click(); }, typeName(QStringLiteral("AB")));
        m_unit.device()->broadcastRefresh(0, 0, 0);
        QCOMPARE(table->item(0, 1)->text(), QString());
        QVERIFY(m_unit.drain().empty());
    }

    // The slot table is one stop of the dialog's walk: Tab and Shift+Tab
    // leave it for the buttons, the arrow keys move within it.
    void tabLeavesTheSlotTable()
    {
        CDialogProg dialog(m_unit.host().widget());
        dialog.show();
        dialog.activateWindow();
        // A widget gets keyboard focus only in an active window, so the keys below would prove
        // nothing before this.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *table = child<QTableWidget>(&dialog, "progTable");
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            table->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(table->hasFocus());
            // Shift+Tab arrives from a real keyboard as Key_Backtab with the Shift modifier, so
            // both are sent.
            QTest::keyClick(table, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(!table->hasFocus(), key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        }
        table->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(table->hasFocus());
        // The walk starts from a known row, so one press of Down must end on row 1.
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_Down);
        QVERIFY(table->hasFocus());
        QCOMPARE(table->currentRow(), 1);
    }

    void storedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        // The expected value is always exactly sixteen bytes: "Rock" is filled up with twelve
        // blanks.
        QTest::newRow("short, padded") << "Rock" << QByteArray("Rock            ");
        QTest::newRow("cut at 16 bytes") << "ABCDEFGHIJKLMNOPQRS" << QByteArray("ABCDEFGHIJKLMNOP");
        // The one Chinese character takes up two blanks, which puts B at byte 3; the tab in the
        // next row takes up only one.
        QTest::newRow("non-ASCII as blanks") << QStringLiteral("A中B") << QByteArray("A  B            ");
        QTest::newRow("control bytes as blanks") << QStringLiteral("a\tb") << QByteArray("a b             ");
        QTest::newRow("empty") << "" << QByteArray(16, ' ');
    }

    void storedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        const Name n = CDialogProg::storedName(typed);
        // The name has no terminating zero, so the length must be passed along with the pointer.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(n.data()), int(n.size())), stored);
    }

    // On the model's own store: store, rename, recall and delete act on the
    // clicked slot, and the table follows on the next refresh only.
    void localStoreRoundTrip()
    {
        // The inner block ends the dialog before the host and the model it works on.
        CLocalDevice model;
        const ListenerHost host(&model);
        {
            CDialogProg dialog(host.widget());
            auto *table = child<QTableWidget>(&dialog, "progTable");
            // Rows count from 0 and programs from 1, so a click in row 2 selects program 3.
            dialog.onCellClicked(2, 1);
            QCOMPARE(dialog.currentProgram(), 3);

            model.setCurrentChannel(0);
            // Input link 1 is saved with the program and serves later as the proof that recall
            // works.
            model.setInputLink(1);
            const QStringList seen = closeModalsDuring([&] { child<QPushButton>(&dialog, "btnSave")->click(); },
                                                       typeName(QStringLiteral("Live中")));
            QCOMPARE(seen, QStringList{QStringLiteral("CDialogInput")});
            QVERIFY(model.isProgramUsed(3));
            Name stored;
            // programName() fills the caller's buffer, which must therefore have room for a whole
            // name.
            model.programName(3, stored.data());
            // The character after "Live" turns into blanks, which cannot be told from the padding,
            // so the result equals plain "Live".
            QCOMPARE(stored, nameOf("Live"));
            QCOMPARE(table->item(2, 1)->text(), QString());     // no refresh yet
            child<QPushButton>(&dialog, "btnRefresh")->click(); // refresh button does not refill
            QCOMPARE(table->item(2, 1)->text(), QString());

            model.broadcastRefresh(0, 0, 0);
            QCOMPARE(table->item(2, 1)->text(), QStringLiteral("YES"));
            QCOMPARE(table->item(2, 2)->text(), QStringLiteral("Live            "));
            // Filling the table again must not move the selection away from the clicked slot.
            QCOMPARE(table->currentRow(), 2);
            for (const QString &name : guardedButtons)
                QVERIFY2(child<QPushButton>(&dialog, name.toLatin1().constData())->isEnabled(), qPrintable(name));

            // Rename starts from the stored name.
            QString preset;
            closeModalsDuring([&] { child<QPushButton>(&dialog, "btnRename")->click(); },
                              [&](QDialog *d) {
                                  // The preset has to be read first, because typeName() overwrites
                                  // the field and closes the dialog.
                                  preset = child<QLineEdit>(d, "edtProgName")->text();
                                  typeName(QStringLiteral("Ballad"))(d);
                              });
            QCOMPARE(preset, QStringLiteral("Live            "));
            model.programName(3, stored.data());
            QCOMPARE(stored, nameOf("Ballad"));

            // Recall brings the stored input link back.
            model.setInputLink(0);
            // The link was 1 at the save and is 0 now, so a 1 afterwards can only come from
            // program 3.
            child<QPushButton>(&dialog, "btnLoad")->click();
            QCOMPARE(int(model.inputLink()), 1);

            child<QPushButton>(&dialog, "btnDelete")->click();
            // The slot is free as soon as the click returns; the table still needs the broadcast
            // below.
            QVERIFY(!model.isProgramUsed(3));
            model.broadcastRefresh(0, 0, 0);
            QCOMPARE(table->item(2, 1)->text(), QString());
            QCOMPARE(table->item(2, 2)->text(), QString(16, QLatin1Char(' ')));

            // A cancelled name dialog stores nothing.
            closeModalsDuring([&] { child<QPushButton>(&dialog, "btnSave")->click(); });
            // The delete above left slot 3 free, so a program stored in spite of the cancel would
            // show here.
            QVERIFY(!model.isProgramUsed(3));
        }
    }

    // The ".dpo" and ".dpos" files have no format: choosing a name writes
    // and reads nothing and changes nothing.
    void fileButtonsTouchNoFile_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::newRow("write one") << "btnWrite";
        QTest::newRow("read one") << "btnRead";
        QTest::newRow("write all") << "btnWriteAll";
        QTest::newRow("read all") << "btnReadAll";
    }

    void fileButtonsTouchNoFile()
    {
        QFETCH(QString, buttonName);
        CLocalDevice model;
        const ListenerHost host(&model);
        // A stored program acts as a witness: a read button that changed the store would disturb
        // its name.
        model.storeProgram(1, nameOf("Keep").data());
        // The button's name becomes the file name, so the rows do not meet in the shared
        // directory.
        const QString path = m_dir.filePath(buttonName);
        QFile existing(path + QStringLiteral(".old"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("untouched");
        existing.close();
        {
            CDialogProg dialog(host.widget());
            QStringList seen = closeModalsDuring(
                [&] { child<QPushButton>(&dialog, buttonName.toLatin1().constData())->click(); },
                [&](QDialog *d) {
                    auto *files = qobject_cast<QFileDialog *>(d);
                    QVERIFY(files);
                    // The prefix covers both btnRead and btnReadAll. They get a file that exists,
                    // since a dialog for opening may refuse a missing one, while the write buttons
                    // get a new name.
                    files->selectFile(buttonName.startsWith(QLatin1String("btnRead")) ? existing.fileName() : path);
                    d->accept();
                });
            QCOMPARE(seen, QStringList{QStringLiteral("QFileDialog")});
        }
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral(".dpo")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".dpos")));
        // The content is read back as well, because the file's existence alone would not show that
        // it had been overwritten.
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("untouched"));
        Name n;
        model.programName(1, n.data());
        QCOMPARE(n, nameOf("Keep"));
    }

    void presetTab()
    {
        CDialogProg dialog(m_unit.host().widget());
        auto *source = child<QGroupBox>(&dialog, "gbxOutSource");
        auto *link = child<QCheckBox>(&dialog, "ckLink");
        QVERIFY(child<QRadioButton>(&dialog, "rBtnPreset1")->isChecked());
        QVERIFY(child<QRadioButton>(&dialog, "rBtnSourceB")->isChecked());
        // title() returns the raw text. Qt draws the doubled ampersand as a single one and would
        // take a lone one as a shortcut mark.
        QCOMPARE(source->title(), QStringLiteral("OutPut 5&&6"));
        QVERIFY(!source->isEnabled());
        QVERIFY(link->isEnabled());

        // Preset buttons count from 1 and indexes from 0, so rBtnPreset3 gives 2. The source box
        // is open for indexes 2 and 3, the link box for 0 and 1, and index 4 closes both. The last
        // step repeats preset 2, since clicking a checked radio button must change nothing.
        const struct {
            const char *radio;
            int index;
            bool sourceOn;
            bool linkOn;
        } steps[] = {{"rBtnPreset3", 2, true, false}, {"rBtnPreset4", 3, true, false},
                     {"rBtnPreset5", 4, false, false}, {"rBtnPreset2", 1, false, true},
                     {"rBtnPreset2", 1, false, true}};
        for (const auto &s : steps) {
            child<QRadioButton>(&dialog, s.radio)->click();
            QCOMPARE(dialog.presetIndex(), s.index);
            QCOMPARE(source->isEnabled(), s.sourceOn);
            QCOMPARE(link->isEnabled(), s.linkOn);
        }
        // The steps end on preset 2, where the link box is enabled; a disabled box would ignore
        // the click.
        link->click();
        QCOMPARE(dialog.linkFlag(), 1);
        link->click();
        QCOMPARE(dialog.linkFlag(), 0);
        // Preset 3 opens the source box first, because its radio buttons cannot be clicked while
        // the box is disabled.
        child<QRadioButton>(&dialog, "rBtnPreset3")->click();
        child<QRadioButton>(&dialog, "rBtnSourceAB")->click();
        QCOMPARE(dialog.sourceFlag(), 1);
        child<QRadioButton>(&dialog, "rBtnSourceB")->click();
        QCOMPARE(dialog.sourceFlag(), 0);
    }

    void closeButtonEndsTheRun()
    {
        CDialogProg dialog(m_unit.host().widget());
        // exec() blocks until the dialog closes, so the click on btnClose has to come from the
        // timer inside closeModalsDuring().
        const QStringList seen = closeModalsDuring([&] { dialog.exec(); },
                                                   [&](QDialog *d) { child<QPushButton>(d, "btnClose")->click(); });
        QCOMPARE(seen, QStringList{QStringLiteral("CDialogProg")});
        QVERIFY(!dialog.isVisible());
    }

private:
    // Temporary directory for the file tests, removed with its content when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    OnlineUnit m_unit;
};

QTEST_MAIN(TestProgManager)
#include "tst_progmanager.moc"
