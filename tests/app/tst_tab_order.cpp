/*
 * Checks setReadingTabOrder() on small pages described as tables of names and rectangles. A data
 * row lists a layout and the order expected; the test builds real group boxes and buttons from it,
 * has the order set, then follows Qt's focus chain and compares the names met. The page is never
 * shown, since the chain can be read without key events or an active window.
 */
#include "TabReadingOrder.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// A control or a group box (named "box:...") of a laid-out page; a group's
// controls follow it with their parent's name before a slash.
struct Placed {
    const char *name;
    // Relative to the page for a box or a loose control, but to the group box for a control inside
    // one.
    QRect rect;
};
using Layout = QVector<Placed>;
} // namespace

// Lets QTest carry a Layout in a data column; the macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Layout)

// The Tab order of a page follows the way it is read.
class TestTabOrder : public QObject
{
    Q_OBJECT
private slots:
    void tabWalksAsThePageIsRead_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QStringList>("order");
        // Two rows of slider and value, beside a group as tall as both.
        QTest::newRow("rows beside a tall group on the right")
            << Layout{{"output", {0, 0, 120, 25}},     {"outputValue", {127, 2, 80, 22}},
                      {"direct", {0, 28, 120, 25}},    {"directValue", {127, 30, 80, 22}},
                      {"box:balance", {220, -5, 100, 60}}, {"balance/combo", {10, 20, 80, 22}}}
            << QStringList{"output", "outputValue", "combo", "direct", "directValue"};
        // The combo lies at y 20, between the row tops at 2 and 32, yet comes first because its
        // group stands left of both rows.
        QTest::newRow("rows beside a tall group on the left")
            << Layout{{"box:mode", {0, 0, 100, 60}}, {"mode/combo", {10, 20, 80, 22}},
                      {"output", {110, 2, 120, 25}}, {"outputValue", {237, 4, 80, 22}},
                      {"direct", {110, 32, 120, 25}}, {"directValue", {237, 34, 80, 22}}}
            << QStringList{"combo", "output", "outputValue", "direct", "directValue"};
        // A column of single controls beside a group is read as a column.
        QTest::newRow("a column beside a tall group")
            << Layout{{"first", {0, 0, 120, 25}}, {"second", {0, 30, 120, 25}}, {"third", {0, 60, 120, 25}},
                      {"box:side", {140, 0, 100, 85}}, {"side/combo", {10, 20, 80, 22}}}
            << QStringList{"first", "second", "third", "combo"};
        // Listed out of order on purpose: Qt chains widgets as they are created, which would give
        // d, a, c, b if nothing were reordered.
        QTest::newRow("a grid")
            << Layout{{"d", {100, 40, 80, 22}}, {"a", {0, 0, 80, 22}}, {"c", {0, 40, 80, 22}}, {"b", {100, 0, 80, 22}}}
            << QStringList{"a", "b", "c", "d"};
        // Groups side by side are each read whole.
        QTest::newRow("groups side by side")
            << Layout{{"box:right", {200, 0, 150, 100}}, {"right/r1", {10, 20, 80, 22}}, {"right/r2", {10, 60, 80, 22}},
                      {"box:left", {0, 0, 150, 100}},    {"left/l1", {10, 20, 80, 22}},  {"left/l2", {10, 60, 80, 22}}}
            << QStringList{"l1", "l2", "r1", "r2"};
    }

    void tabWalksAsThePageIsRead()
    {
        QFETCH(Layout, layout);
        QWidget page;
        page.resize(600, 400);
        QMap<QString, QWidget *> boxes;
        QList<QWidget *> controls;
        for (const Placed &p : layout) {
            const QString name = QString::fromLatin1(p.name);
            if (name.startsWith(QLatin1String("box:"))) {
                auto *box = new QGroupBox(&page);
                // Page-level items all move down by 10, which brings the box at y -5 to 5, inside
                // the page, and keeps their relative places. Controls in a box move with it, so
                // they are not shifted again.
                box->setGeometry(p.rect.translated(0, 10));
                boxes.insert(name.mid(4), box);
                continue;
            }
            const int slash = name.indexOf(QLatin1Char('/'));
            // A box entry must come before its controls in the layout: value() returns null for a
            // name not yet inserted, and the button would then have no parent.
            QWidget *parent = slash < 0 ? &page : boxes.value(name.left(slash));
            auto *control = new QPushButton(parent);
            // For "balance/combo" the slash is at 7 and mid(8) gives "combo"; without a slash the
            // index is -1 and mid(0) keeps the whole name.
            control->setObjectName(name.mid(slash + 1));
            control->setFocusPolicy(Qt::StrongFocus);
            control->setGeometry(slash < 0 ? p.rect.translated(0, 10) : p.rect);
            controls << control;
        }
        setReadingTabOrder(&page);
        QFETCH(QStringList, order);
        QWidget *first = page.findChild<QWidget *>(order.first());
        QStringList walked{first->objectName()};
        // The focus chain is a ring that also holds the page and the group boxes, so widgets
        // outside controls are skipped. Having no start of its own, it is entered at the first
        // expected name; the walk ends back there or once as many names as controls are collected.
        for (QWidget *w = first->nextInFocusChain(); w != first && walked.size() < controls.size();
             w = w->nextInFocusChain())
            if (controls.contains(w))
                walked << w->objectName();
        QCOMPARE(walked, order);
    }
};

QTEST_MAIN(TestTabOrder)
#include "tst_tab_order.moc"
