/*
 * Tests the logo upload of Dialogsec and the eight values of AuxDialog, first offline with
 * acknowledgements fed by hand, then over a link to an emulated unit. The slots share the unit,
 * the listener host and the panel, and their order matters: the later ones call goOnline, which
 * builds the panel on first use and leaves the link up for the next slot. Message boxes are copied
 * into lists and accepted by a zero timer, so a run needs no person at the screen.
 */
#include "ApplicationFilters.h"
#include "AuxDialog.h"
#include "CHALDENQ.h"
#include "CWidgetDevice.h"
#include "Dialogsec.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ListenerHost.h"
#include "LogoBitmap.h"
#include "RefreshCode.h"
#include "WarningObserver.h"
#include "UnitEmulator.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using unitemu::UnitEmulator;

namespace {
IDEVICE *device()
{
    return appObject->device;
}

// A copy of what a message box said, since the box itself is gone by the time a slot compares it.
struct Box {
    QString title;
    QString text;
};

// Position i is the slider of dialog value i. The first name has no suffix, so the names cannot be
// built from the index alone.
const char *const sliderNames[AuxDialog::ValueCount] = {
    "horizontalSlider", "horizontalSlider_2", "horizontalSlider_3", "horizontalSlider_4",
    "horizontalSlider_5", "horizontalSlider_6", "horizontalSlider_7", "horizontalSlider_8"};

// The label names count from 1, so value 7 is read from text_label8.
QString labelText(QWidget *dialog, int index)
{
    return dialog->findChild<QLabel *>(QStringLiteral("text_label%1").arg(index + 1))->text();
}

QSlider *slider(QWidget *dialog, int index)
{
    return dialog->findChild<QSlider *>(QLatin1String(sliderNames[index]));
}

void click(QWidget *dialog, const char *name)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

// Sets one black pixel in every third column, 44 in all, at row x * 7 modulo 32: column 3 gives
// row 21, column 6 gives 42 - 32 = 10. Every row is hit at least once, so a swapped axis or a lost
// part of the bitmap changes the result.
QImage pictureWithDarks()
{
    QImage picture(LogoBitmap::Width, LogoBitmap::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < LogoBitmap::Width; x += 3)
        picture.setPixel(x, (x * 7) % LogoBitmap::Height, qRgb(0, 0, 0));
    return picture;
}
}

using AckOrder = QVector<int>;

class TestAuxLogoDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The panels wear the compiled-in skin.
        Q_INIT_RESOURCE(voxdesk);
        QVERIFY(m_dir.isValid());
        m_link = m_dir.filePath(QStringLiteral("unit")).toStdString();
        QVERIFY2(m_unit.start(m_link), m_unit.lastError().c_str());
        // Points port 1 at the emulator's link. It is set before CHALDENQ is built, so the object
        // finds it whenever it looks for its port.
        qputenv("VOXDESK_PORTS", QByteArray("1=") + QByteArray::fromStdString(m_link));
        appObject = new CHALDENQ;
        m_host = std::make_unique<ListenerHost>(appObject->device);
        // The dialogs under test are built in the host: their boxes go to its observer.
        new WarningObserver(
            [this](QMessageBox *box) {
                // The text is copied at once, while the accept waits for the next turn of the
                // event loop, when the box can be running its own loop.
                m_warnings.append({box->windowTitle(), box->text()});
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_host->widget());
    }

    void cleanupTestCase()
    {
        // The panel exists only if an online slot got as far as building it. The link is taken
        // down through its button while the panel still lives; then the panel goes, then the link
        // object stops, and the emulator at the far end stops last.
        if (m_panel && device()->isOnline() > 0)
            clickConnect();
        m_panel.reset();
        appObject->stopLink();
        m_unit.stop();
    }

    // Runs before each slot and also before each data row, so the counts a slot checks are its
    // own.
    void init()
    {
        m_warnings.clear();
        m_successes.clear();
        m_unit.clearFrames();
    }

    // Offline, the blocks go nowhere; the acknowledgements are fed as the
    // reply handler would raise them.
    void acknowledgementsCompleteOnce_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<AckOrder>("acks");
        QTest::addColumn<int>("boxes");
        QTest::newRow("in order") << true << AckOrder{0, 1, 2, 3, 4, 5, 6, 7, 8} << 1;
        QTest::newRow("any order") << true << AckOrder{8, 3, 0, 7, 1, 6, 2, 5, 4} << 1;
        // Nine acknowledgements arrive, but block 3 comes twice and block 4 is missing. A plain
        // counter would reach nine here; marks kept for each block do not.
        QTest::newRow("repeat stands for none") << true << AckOrder{0, 1, 2, 3, 3, 5, 6, 7, 8} << 0;
        // Four numbers lie outside the blocks 0 to 8 and block 4 is missing, so twelve calls still
        // leave one block open.
        QTest::newRow("9 and 10 complete nothing") << true << AckOrder{0, 1, 2, 3, 9, 10, 255, -1, 5, 6, 7, 8}
                                                   << 0;
        // The first nine finish the send. The second nine find no send pending, so there is still
        // one box.
        QTest::newRow("twice around") << true << AckOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8}
                                      << 1;
        QTest::newRow("no send pending") << false << AckOrder{0, 1, 2, 3, 4, 5, 6, 7, 8} << 0;
    }

    void acknowledgementsCompleteOnce()
    {
        QFETCH(bool, send);
        QFETCH(AckOrder, acks);
        QFETCH(int, boxes);
        // A precondition: with a unit on the line, real acknowledgements would mix with those fed
        // below.
        QCOMPARE(int(device()->isOnline()), 0);
        Dialogsec dialog(m_host->widget(), recordSuccess());
        if (send)
            click(&dialog, "btnOkk");
        // The click alone starts the send, even offline; without it the dialog must ignore the
        // acknowledgements that follow.
        QCOMPARE(dialog.sending(), send);
        for (int block : acks)
            dialog.dispRefresh(RefreshCode::LogoBlockWritten, block, 0);
        QCOMPARE(m_successes.size(), boxes);
        if (boxes) {
            QCOMPARE(m_successes[0].title, QStringLiteral("LOGO"));
            QCOMPARE(m_successes[0].text, QStringLiteral("操作成功!          "));
            QVERIFY(!dialog.sending());
        }
        // Must hold in every row, also where a block is missing and the send was not completed.
        QCOMPARE(device()->busyLevel(), 0);
    }

    // Five blocks are acknowledged, then the send is started again and the other four follow.
    // Marks kept from the first send would add up to all nine and raise the success box; with
    // cleared marks blocks 0 to 4 are still open, so the dialog goes on sending.
    void secondSendStartsFromClearedMarks()
    {
        Dialogsec dialog(m_host->widget(), recordSuccess());
        click(&dialog, "btnOkk");
        for (int block = 0; block < 5; ++block)
            dialog.dispRefresh(RefreshCode::LogoBlockWritten, block, 0);
        click(&dialog, "btnOkk");
        for (int block = 5; block < 9; ++block)
            dialog.dispRefresh(RefreshCode::LogoBlockWritten, block, 0);
        QVERIFY(m_successes.isEmpty());
        QVERIFY(dialog.sending());
    }

    void pictureFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Dialogsec dialog(m_host->widget());
        const QString good = dir.filePath(QStringLiteral("logo.bmp"));
        QVERIFY(pictureWithDarks().save(good, "PNG"));   // the content decides, not the name
        QVERIFY(dialog.loadPicture(good));
        const LogoBitmap::Bitmap expected = LogoBitmap::fromImage(pictureWithDarks());
        // The comparison runs over the length of `expected`, so logo() has to point at that many
        // bytes at least.
        QVERIFY(std::equal(expected.begin(), expected.end(), dialog.logo()));
        QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("label_6"))->pixmap().isNull());
        QVERIFY(m_warnings.isEmpty());

        const QString missing = dir.filePath(QStringLiteral("missing.png"));
        QVERIFY(!dialog.loadPicture(missing));
        const QString junk = dir.filePath(QStringLiteral("junk.png"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        // Closing writes the buffered text to disk, so the load meets a file with content that is
        // no picture, not an empty one.
        file.close();
        QVERIFY(!dialog.loadPicture(junk));
        // Each failed load raises one warning, and the list keeps their order: the missing file
        // first, the junk file second.
        QCOMPARE(m_warnings.size(), 2);
        for (const Box &w : m_warnings)
            QCOMPARE(w.title, QStringLiteral("Read File"));
        QVERIFY(m_warnings[0].text.startsWith(QStringLiteral("Cannot read file %1: ").arg(missing)));
        QVERIFY(m_warnings[1].text.startsWith(QStringLiteral("Cannot read file %1: ").arg(junk)));
        // A failed load keeps the logo already converted.
        QVERIFY(std::equal(expected.begin(), expected.end(), dialog.logo()));
    }

    void auxDialogStartsFromFixedValues()
    {
        device()->setAuxByte(3, 33);   // the model's block is shown only on a read
        AuxDialog dialog(m_host->widget());
        // Fixed start values in slider order. Value 3 starts at 92 although the model was just
        // given 33, which shows that building the dialog does not read the model.
        const int initial[AuxDialog::ValueCount] = {5, 5, 5, 92, 5, 64, 64, 0};
        for (int i = 0; i < AuxDialog::ValueCount; ++i) {
            QCOMPARE(int(dialog.value(i)), initial[i]);
            QCOMPARE(labelText(&dialog, i), QString::number(initial[i]));
            QCOMPARE(slider(&dialog, i)->value(), initial[i]);
            QCOMPARE(int(dialog.pendingCount(i)), 0);
        }
        QCOMPARE(dialog.size(), QSize(424, 354));
        // Values the program sets itself are not sent.
        slider(&dialog, 4)->setValue(50);
        // The slider now stands at 50, yet the dialog keeps 5 and has nothing to send: a move made
        // by code on a slider without the focus is no edit.
        QCOMPARE(int(dialog.pendingCount(4)), 0);
        QCOMPARE(int(dialog.value(4)), 5);
    }

    // From here on the unit is online.
    void logoUploadEndToEnd()
    {
        goOnline();
        Dialogsec dialog(m_panel.get(), recordSuccess());
        dialog.setPicture(pictureWithDarks());
        click(&dialog, "btnOkk");
        // Polling runs the event loop, which lets the unit's own acknowledgements come in and
        // finish the send.
        QTRY_COMPARE_WITH_TIMEOUT(m_successes.size(), 1, 10000);
        QCOMPARE(device()->busyLevel(), 0);
        const std::vector<unitemu::LoggedFrame> frames = m_unit.frames();
        QCOMPARE(int(frames.size()), LogoBitmap::Blocks);
        for (int i = 0; i < LogoBitmap::Blocks; ++i) {
            QCOMPARE(int(frames[std::size_t(i)].command), 0x12);
            // One byte for the block number and 64 bytes of picture.
            QCOMPARE(int(frames[std::size_t(i)].data.size()), 65);
            QCOMPARE(int(frames[std::size_t(i)].data[0]), i);
        }
        // The bitmap has 528 bytes, which is eight full blocks of 64 and 16 bytes more. The rest
        // of the last block must arrive as zeros, so the expected image is made at the wire size
        // and filled from the front.
        std::vector<std::uint8_t> expected(LogoBitmap::WireBytes, 0);
        const LogoBitmap::Bitmap bitmap = LogoBitmap::fromImage(pictureWithDarks());
        std::copy(bitmap.begin(), bitmap.end(), expected.begin());
        QVERIFY(m_unit.logo() == expected);
    }

    void auxDialogReadsAndSends()
    {
        goOnline();
        std::vector<std::uint8_t> block(64, 0);
        // Each value differs from the dialog's start value at the same place, so seeing them
        // proves the read. The 20 lies above the first slider's maximum of 10 on purpose.
        const std::uint8_t unitValues[AuxDialog::ValueCount] = {20, 3, 7, 100, 40, 1, 2, 99};
        std::copy(std::begin(unitValues), std::end(unitValues), block.begin());
        m_unit.setAuxBlock(block);

        AuxDialog dialog(m_panel.get());
        dialog.show();
        dialog.activateWindow();
        // A widget has the keyboard focus only in an active window, and the edits below depend on
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        m_unit.clearFrames();
        click(&dialog, "pushButton");
        // Waits on the last label, which goes from 0 to 99 when the reply is shown; the values are
        // then checked without further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(labelText(&dialog, 7), QStringLiteral("99"), 5000);
        for (int i = 0; i < AuxDialog::ValueCount; ++i) {
            QCOMPARE(int(dialog.value(i)), int(unitValues[i]));
            QCOMPARE(labelText(&dialog, i), QString::number(unitValues[i]));
            QCOMPARE(int(dialog.pendingCount(i)), 0);
        }
        QCOMPARE(slider(&dialog, 0)->value(), 10);   // the slider clamps, the value does not

        // A key on a slider gives it focus and marks the value for the tick.
        QTest::keyClick(slider(&dialog, 4), Qt::Key_Right);
        // Two steps from 40 give 42, and each key adds one to the pending count.
        QTest::keyClick(slider(&dialog, 4), Qt::Key_Right);
        QCOMPARE(int(dialog.value(4)), 42);
        QCOMPARE(labelText(&dialog, 4), QStringLiteral("42"));
        QCOMPARE(int(dialog.pendingCount(4)), 2);
        // A tick sends one frame and lowers the count by one: 2, 1, 0. The third tick finds
        // nothing pending and must stay silent, which the frame count of three below confirms.
        dialog.dispTimeOut();
        QCOMPARE(int(dialog.pendingCount(4)), 1);
        dialog.dispTimeOut();
        dialog.dispTimeOut();
        QCOMPARE(int(dialog.pendingCount(4)), 0);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_unit.frames().size()), 3, 5000);
        const std::vector<unitemu::LoggedFrame> frames = m_unit.frames();
        // The read request comes first, then the two sends. Both carry 42, not 41 and 42, because
        // a send takes the value as it stands at the tick and not as it was at the key press.
        QCOMPARE(int(frames[0].command), 0xDB);
        for (std::size_t f = 1; f < 3; ++f) {
            QCOMPARE(int(frames[f].command), 0xD9);
            QCOMPARE(frames[f].data, (std::vector<std::uint8_t>{4, 42}));
        }
        // The unit's own block is checked as well, so the value was not just logged but stored.
        QTRY_COMPARE_WITH_TIMEOUT(int(m_unit.auxBlock()[4]), 42, 5000);

        // A read that brings another value is the unit's, not the user's: it
        // is not sent back, also to the slider holding the focus.
        block[4] = 77;
        m_unit.setAuxBlock(block);
        m_unit.clearFrames();
        // The focus is what marks a change as the user's, so the slider gets it before the read to
        // make the hardest case.
        slider(&dialog, 4)->setFocus();
        click(&dialog, "pushButton");
        QTRY_COMPARE_WITH_TIMEOUT(labelText(&dialog, 4), QStringLiteral("77"), 5000);
        QCOMPARE(slider(&dialog, 4)->value(), 77);
        QCOMPARE(int(dialog.pendingCount(4)), 0);
        QCOMPARE(int(dialog.pendingCount(3)), 0);
    }

    void keysOnThePanelOpenTheDialogs_data()
    {
        QTest::addColumn<QVector<int>>("keys");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("spinBoxFocused");
        QTest::addColumn<bool>("shiftHeld");
        // The sequence is taken from the panel's own list, so the test follows when the keys are
        // changed.
        const auto &logo = CWidgetDevice::logoKeys;
        for (bool focused : {false, true}) {
            const char *where = focused ? ", spin box focused" : "";
            QTest::newRow(qPrintable(QStringLiteral("F12%1").arg(QLatin1String(where))))
                << QVector<int>{Qt::Key_F12} << QStringLiteral("AuxDialog") << focused << false;
            QTest::newRow(qPrintable(QStringLiteral("logo keys%1").arg(QLatin1String(where))))
                << QVector<int>(logo.begin(), logo.end()) << QStringLiteral("Dialogsec") << focused << false;
            QTest::newRow(qPrintable(QStringLiteral("logo keys in upper case%1").arg(QLatin1String(where))))
                << QVector<int>(logo.begin(), logo.end()) << QStringLiteral("Dialogsec") << focused << true;
        }
    }

    void keysOnThePanelOpenTheDialogs()
    {
        QFETCH(QVector<int>, keys);
        QFETCH(QString, dialog);
        QFETCH(bool, spinBoxFocused);
        QFETCH(bool, shiftHeld);
        goOnline();
        // The key goes where a real one would: to the widget with the focus.
        QWidget *target = m_panel.get();
        if (spinBoxFocused) {
            m_panel->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
            target = m_panel->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox_musicvol"));
            QVERIFY(target);
            target->setFocus();
            QTRY_VERIFY(target->hasFocus());
        }
        QString opened;
        // Queued before the keys, because the key that opens a modal dialog does not return until
        // the dialog is closed. The timer then fires inside the dialog's own loop, notes its class
        // and rejects it. If no dialog is up at that moment, `opened` stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = QString::fromLatin1(modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
        });
        // Shift is held down through the letters, as one types capitals.
        const Qt::KeyboardModifiers modifiers = shiftHeld ? Qt::ShiftModifier : Qt::NoModifier;
        if (shiftHeld)
            QTest::keyPress(target, Qt::Key_Shift);
        for (int key : keys)
            QTest::keyClick(target, Qt::Key(key), modifiers);
        if (shiftHeld)
            QTest::keyRelease(target, Qt::Key_Shift, modifiers);
        QCOMPARE(opened, dialog);
        // Deleted when it closed.
        QVERIFY(!m_panel->findChild<AuxDialog *>());
        QVERIFY(!m_panel->findChild<Dialogsec *>());
    }

private:
    // Notes the box and closes it as a user would.
    Dialogsec::SuccessNotice recordSuccess()
    {
        return [this](QMessageBox &box) {
            // The accept is queued before exec, which blocks and runs it from its own loop. In the
            // other order exec would wait for a click that does not come.
            m_successes.append({box.windowTitle(), box.text()});
            QTimer::singleShot(0, &box, &QMessageBox::accept);
            box.exec();
        };
    }

    // Brings the link up if it is down, and can be called again at no cost. The panel is built
    // once and kept for the later slots. The state is compared right after the click without
    // polling, so the connect has to be done when the click returns. The frames of the connect are
    // cleared, so callers count from zero.
    void goOnline()
    {
        if (!m_panel) {
            m_panel = m_host->make<CWidgetDevice>();
            // Its keys, as the main window installs them.
            ApplicationFilters::install(m_panel.get(), nullptr);
            m_panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
        }
        if (device()->isOnline() == 0)
            clickConnect();
        QCOMPARE(int(device()->isOnline()), 1);
        QVERIFY(m_warnings.isEmpty());
        m_unit.clearFrames();
    }

    // The same button connects and disconnects, so callers look at isOnline first; a click at the
    // wrong time would turn the link the other way.
    void clickConnect()
    {
        QTest::mouseClick(m_panel->form()->formtoolbutton->findChild<QPushButton *>(QStringLiteral("btnConnect")),
                          Qt::LeftButton);
    }

    // Members are destroyed from last to first: the panel goes before the host that made it, and
    // the directory with the link outlives the emulator using it.
    QTemporaryDir m_dir;
    std::string m_link;
    UnitEmulator m_unit;
    std::unique_ptr<ListenerHost> m_host;
    std::unique_ptr<CWidgetDevice> m_panel;
    QVector<Box> m_warnings;
    QVector<Box> m_successes;
};

QTEST_MAIN(TestAuxLogoDialogs)
#include "tst_auxlogo_dialogs.moc"
