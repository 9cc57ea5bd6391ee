/*
 * Compares two identical columns in separate windows, one with OpaquePanel attached and shown on
 * the screen, the other left to Qt's own style sheet painting. Each change is made to both
 * columns, and the pixels of the column's area are compared after it.
 */
#include "OpaquePanel.h"

#include <QApplication>
#include <QScreen>
#include <QSlider>
#include <QTest>

// A band column paints its styled picture from a copy: what the window shows
// must be what Qt paints for the same column by its style sheet, after a
// control within it repainted alone, after a resize and in another state.
class TestOpaquePanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(voxdesk); }

    void copyShowsTheStyledPicture()
    {
        const QString sheet = QStringLiteral("#column { background-image: url(:/vexa/VEXA/gainback.png); }"
                                             "#column:disabled { background-image: url(:/vexa/VEXA/background.png); }");
        // Members are destroyed in reverse order, so the slider and the column leave their parents
        // before those are destroyed, and nothing is deleted twice.
        struct Column {
            QWidget window;
            QWidget column{&window};
            QSlider slider{Qt::Vertical, &column};
        } opaque, styled;
        for (Column *c : {&opaque, &styled}) {
            c->window.resize(300, 260);
            c->window.setStyleSheet(sheet);
            c->column.setObjectName(QStringLiteral("column"));
            c->column.setGeometry(10, 10, 120, 220);
            c->slider.setGeometry(40, 20, 30, 150);
            c->slider.setRange(0, 100);
        }
        OpaquePanel::attach(&opaque.column);
        opaque.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opaque.window));
        QVERIFY(opaque.column.testAttribute(Qt::WA_OpaquePaintEvent));

        auto compare = [&](const char *step) {
            // Delivers the pending repaints now, so that the grab does not read the picture of the
            // previous step.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            const QRect part = opaque.column.geometry();
            const QImage shown = opaque.window.screen()
                                     ->grabWindow(opaque.window.winId(), part.x(), part.y(), part.width(), part.height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            // The styled window is never shown; grab renders it off screen. One common pixel
            // format keeps a difference in alpha or depth from making equal pictures compare
            // unequal.
            const QImage expected = styled.window.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
            if (shown != expected)
                QFAIL(step);
        };
        compare("shown");
        for (Column *c : {&opaque, &styled})
            c->slider.setValue(70);
        compare("a control repainted");
        for (Column *c : {&opaque, &styled})
            c->column.resize(150, 240);
        compare("resized");
        // Disabling switches the sheet to its other picture, so a copy kept from the enabled state
        // would be caught here.
        for (Column *c : {&opaque, &styled})
            c->column.setEnabled(false);
        compare("disabled");
    }
};

QTEST_MAIN(TestOpaquePanel)
#include "tst_opaque_panel.moc"
