#include "AuxDialog.h"
#include "CDialogChCopy.h"
#include "CDialogInput.h"
#include "CDialogLock.h"
#include "CDialogMessage.h"
#include "CDialogProg.h"
#include "CHALDENQ.h"
#include "CCurveWidget.h"
#include "DialogAbout.h"
#include "FlowProgress.h"
#include "DialogInputStr.h"
#include "Dialogsec.h"
#include "CHoverPoint.h"
#include "CMainWindow.h"
#include "CWidgetDevice.h"
#include "FormChTool.h"
#include "FormToolButton.h"
#include "IDEVICE.h"
#include "ProtocolCommandTable.h"
#include "WholeWindow.h"
#include "WindowPages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

// Every page on the real main window, online: nothing the user can see lies
// under something else, the frame around the pages takes its own clicks, and
// a page over the graph hides the curves it covers.
namespace {

using windowpages::pageCases;
using windowpages::PageCase;

// The frame around the pages.
const char *const barNames[] = {"formtoolbutton", "widget_2", "formchtool", "widget_online",
                                "widget_online_2", "formchtool_2"};
// Buttons of the frame whose click does not go through here: the connect
// button ends the session (the last case clicks it).
const char *const notClicked[] = {"btnConnect"};

// No help file lies beside the test: the help button warns about that.
const char *const helpButton = "btnabout";

// What a frame button may send: the mode strip writes the setup bytes of the
// modes, the program button reads the program list once after a connect.
struct AllowedFrames {
    const char *button;
    std::set<int> commands;
};
const AllowedFrames allowedFrames[] = {
    {"pushButtonauto", {ProtocolCommand::SetupByte}},
    {"pushButtonman", {ProtocolCommand::SetupByte}},
    {"pushButtonsing", {ProtocolCommand::SetupByte}},
    {"pushButtondance", {ProtocolCommand::SetupByte}},
    {"btnDevice", {ProtocolCommand::ProgramEntryRead}},
};

struct Item {
    QWidget *widget;
    QRect rect; // window coordinates, clipped by every ancestor
    QString what;
};

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSlider *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || w->inherits("CompressorCur") || w->inherits("MikeMultComp") || w->inherits("CCurveWidget");
}

QRect clippedRect(const QWidget *w, const QRect &local, const QWidget *top)
{
    QRect r = local.translated(w->mapTo(top, QPoint(0, 0)));
    for (const QWidget *p = w; p && p != top; p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r & top->rect();
}

QString describe(const QWidget *w)
{
    QString path = w->objectName();
    for (const QWidget *p = w->parentWidget(); p && !p->inherits("CWidgetDevice"); p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path = p->objectName() + QLatin1Char('/') + path;
    }
    return path;
}

QString textOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->text();
    return {};
}

// The ink of one line of text about its baseline, less the faint edge pixels
// of its outermost glyphs.
QRect inkOf(const QFontMetrics &fm, const QString &text)
{
    return fm.tightBoundingRect(text).adjusted(1, 1, -1, -1);
}

// The faces the user sees: controls, label texts and group titles, each as
// far as its ancestors let it show.
void collect(QWidget *w, const QWidget *top, std::vector<Item> &items)
{
    if (isControl(w)) {
        items.push_back({w, clippedRect(w, w->rect(), top), describe(w)});
        return;
    }
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->text().isEmpty()) {
            const QFontMetrics fm = label->fontMetrics();
            QRect text = label->style()->itemTextRect(fm, label->contentsRect(), int(label->alignment()), true,
                                                      label->text());
            // One line: its ink, as for group titles.
            if (!label->text().contains(QLatin1Char('\n')))
                text = inkOf(fm, label->text()).translated(text.left(), text.top() + fm.ascent());
            items.push_back({w, clippedRect(w, text, top), describe(w)});
        }
    }
    if (auto *group = qobject_cast<QGroupBox *>(w); group && !group->title().isEmpty()) {
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = group->alignment();
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        // The ink of the title: forms put the first row of a group right under it.
        const QFontMetrics fm = group->fontMetrics();
        const int baseline = title.top() + (title.height() - fm.height()) / 2 + fm.ascent();
        const QRect ink = inkOf(fm, group->title()).translated(title.left(), baseline);
        items.push_back({w, clippedRect(w, ink, top), describe(w) + QLatin1String("[title]")});
    }
    for (QObject *child : w->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (c && !c->isWindow() && !c->isHidden())
            collect(c, top, items);
    }
}

// The field a list box shows its current entry in.
QRect editField(const QComboBox *combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
}

// How wide a list box's current entry is drawn, from its first column of ink
// in the field to its last: less than the entry's ink when it is cut short.
// A column inked over the whole field is the frame, not text.
int drawnEntryWidth(QComboBox *combo)
{
    const QImage face = combo->grab().toImage();
    const QRect field = editField(combo);
    const int top = field.top() + 1, bottom = field.bottom() - 1;
    int first = -1, last = -1;
    for (int x = field.left(); x < field.right(); ++x) {
        int inked = 0;
        for (int y = top + 1; y < bottom; ++y)
            inked += face.pixel(x, y) != face.pixel(x, top);
        if (inked > 0 && inked < bottom - top - 1) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// How far apart two colours look: the ratio of their relative luminances,
// each lightened by the glare of the screen.
double luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double legibleContrast = 4.5;

// Where a widget draws text, in its own coordinates: a group its title, a
// list box or spin box its field, anything else that shows text its face.
// Empty for a widget that shows none.
QRect textArea(QWidget *w)
{
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = group->alignment();
        return group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    }
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text().isEmpty() ? QRect() : label->rect();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text().isEmpty() ? QRect() : button->rect();
    // A box's own line edit is measured with its box.
    if (qobject_cast<QLineEdit *>(w) && (qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                                         || qobject_cast<QComboBox *>(w->parentWidget())))
        return {};
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w)
        || qobject_cast<QTabBar *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QProgressBar *>(w))
        return w->rect();
    if (auto *view = qobject_cast<QAbstractItemView *>(w))
        return view->viewport()->geometry();
    return {};
}

// How the text of `w` stands out from what lies behind it, measured from the
// drawn pixels of its window over `area` (window coordinates): the window
// drawn as it is, and again with w's text in a transparent pen. The strongest
// difference between the two at one pixel is a glyph's core against its
// background. 0 when the text draws no pixel there (covered, or nothing to
// show).
double drawnContrast(QWidget *w, const QRect &area)
{
    QWidget *top = w->window();
    const QImage with = top->grab(area).toImage();
    const QString sheet = w->styleSheet();
    const QString hidden = QStringLiteral("color: transparent;");
    // A sheet of rules gets one more; bare declarations get one more declaration.
    if (sheet.isEmpty())
        w->setStyleSheet(hidden);
    else if (sheet.contains(QLatin1Char('{')))
        w->setStyleSheet(sheet + QLatin1String(" * { ") + hidden + QLatin1String(" }"));
    else
        w->setStyleSheet(sheet + QLatin1Char(';') + hidden);
    const QImage without = top->grab(area).toImage();
    w->setStyleSheet(sheet);
    double best = 0;
    for (int y = 0; y < with.height() && y < without.height(); ++y) {
        for (int x = 0; x < with.width() && x < without.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, contrast(with.pixel(x, y), without.pixel(x, y)));
        }
    }
    return best;
}

// Every text the user can read in `top` stands out from what lies behind it.
// Disabled controls are meant to look faint and are left out.
QStringList illegibleTexts(QWidget *top, const QString &where)
{
    QStringList faults;
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        if (!w->isVisible() || !w->isEnabled() || (w != top && w->window() != top->window()))
            continue;
        const QRect area = textArea(w);
        if (area.isEmpty())
            continue;
        const QRect face = clippedRect(w, area, top);
        if (face.isEmpty())
            continue;
        const double c = drawnContrast(w, face.translated(top->mapTo(top->window(), QPoint(0, 0))));
        if (c > 0 && c < legibleContrast)
            faults << QStringLiteral("%1: %2 \"%3\" has contrast %4")
                          .arg(where, describe(w), textOf(w))
                          .arg(c, 0, 'f', 2);
    }
    return faults;
}

bool insideAny(const QWidget *w, const std::vector<QWidget *> &roots)
{
    for (const QWidget *root : roots) {
        if (root == w || root->isAncestorOf(w))
            return true;
    }
    return false;
}

bool isPlot(const QWidget *w)
{
    return w->inherits("CCurveWidget");
}

bool hasChinese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The dialogs the editor opens, each with the parent it has in the program,
// so that the window's style sheet reaches it as it does there. `qtOwn`
// marks Qt's own dialogs, whose buttons Qt's translations name; `chineseTitle`
// those the program titles in Chinese (the older ones keep their titles).
struct DialogCase {
    const char *tag;
    bool qtOwn;
    bool chineseTitle;
    std::function<QDialog *(CWidgetDevice *)> open;
};
QWidget *pageOf(CWidgetDevice *panel, const char *name)
{
    return panel->findChild<QWidget *>(QLatin1String(name));
}
const DialogCase dialogCases[] = {
    {"about", false, true, [](CWidgetDevice *p) {
         auto *d = new DialogAbout(p->form()->formtoolbutton);
         d->setButtonTexts(true);
         return d;
     }},
    {"aux", false, true, [](CWidgetDevice *p) -> QDialog * { return new AuxDialog(p); }},
    {"logo", false, true, [](CWidgetDevice *p) -> QDialog * { return new Dialogsec(p); }},
    {"program name", false, true, [](CWidgetDevice *p) -> QDialog * { return new DialogInputStr(pageOf(p, "formprog")); }},
    {"lock", false, false, [](CWidgetDevice *p) -> QDialog * { return new CDialogLock(p); }},
    {"channel copy", false, false, [](CWidgetDevice *p) -> QDialog * { return new CDialogChCopy(p); }},
    {"message", false, false, [](CWidgetDevice *p) -> QDialog * { return new CDialogMessage(p); }},
    {"input", false, false, [](CWidgetDevice *p) -> QDialog * { return new CDialogInput(p); }},
    {"program", false, false, [](CWidgetDevice *p) -> QDialog * { return new CDialogProg(p); }},
    // A question of the output panel, a warning of a page: the panels' own
    // text colours must not reach them.
    {"reset question", true, true, [](CWidgetDevice *p) -> QDialog * {
         return new QMessageBox(QMessageBox::Question, QStringLiteral("复位"), QStringLiteral("需要复位所有的滤波器吗?"),
                                QMessageBox::Yes | QMessageBox::No, pageOf(p, "widget_3"));
     }},
    {"page warning", true, true, [](CWidgetDevice *p) -> QDialog * {
         return new QMessageBox(QMessageBox::Warning, QStringLiteral("帮助"), QStringLiteral("无法打开帮助文件"),
                                QMessageBox::Ok, pageOf(p, "formmikeparams"));
     }},
    {"file", true, true, [](CWidgetDevice *p) -> QDialog * {
         auto *d = new QFileDialog(pageOf(p, "formprog"), QStringLiteral("另存为"));
         d->setOption(QFileDialog::DontUseNativeDialog);
         d->setAcceptMode(QFileDialog::AcceptSave);
         return d;
     }},
    {"flow progress", false, true, [](CWidgetDevice *p) -> QDialog * {
         QProgressDialog *d = createFlowProgress(p->form()->formtoolbutton, true).release();
         d->setValue(30);
         return d;
     }},
    // Windows of their own, with no parent for a sheet to come from.
    {"parentless warning", true, true, [](CWidgetDevice *) -> QDialog * {
         return new QMessageBox(QMessageBox::Warning, QStringLiteral("错误"), QStringLiteral("文件长度错误"),
                                QMessageBox::Ok);
     }},
    {"parentless file", true, true, [](CWidgetDevice *) -> QDialog * {
         auto *d = new QFileDialog(nullptr, QStringLiteral("打开"));
         d->setOption(QFileDialog::DontUseNativeDialog);
         return d;
     }},
};

const AllowedFrames *allowedFor(const QString &name)
{
    for (const AllowedFrames &a : allowedFrames) {
        if (name == QLatin1String(a.button))
            return &a;
    }
    return nullptr;
}
}

class TestPageLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_app.open());
        QTest::mouseClick(findButton(toolBar(), "btnConnect"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 1, 15000);
        m_app.warnings.clear();
    }

    void cleanupTestCase()
    {
        m_app.close();
    }

    void pages_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(pageCases)); ++i)
            QTest::newRow(pageCases[i].tag) << i;
    }

    void pages()
    {
        QFETCH(int, row);
        const PageCase &c = pageCases[row];
        showPage(c);
        QWidget *page = panel()->page(c.page);
        QVERIFY(page && page->isVisible());
        saveScreenshot(c.tag);

        nothingLiesUnderAnother();
        noTextIsCutShort();
        everyTextIsLegible(c.tag);
        everyControlShowsWhole(page);
        everyTabShowsWhole(page);
        oneCloseButton(page);
        pageHidesTheGraphItCovers(page);
        everyVisibleMarkerCanBeGrabbed();
        if (!c.deviceButton)
            theGraphStaysInView();
        tabFollowsTheReadingOrder(page);
        textsClearTheirGroupsTitles(page);
        focusShowsOnEveryControl(page);
        frameButtonsTakeTheirClicks(c);
        QCOMPARE(m_app.warnings, QStringList());
    }

    // The compressor plots of the music, sub and main pages label their axes
    // one way: the same texts at the same places beside the plot, each
    // level beside the place the plot draws it (-40 to +20 dB, 2.5 pixels
    // per dB), none reaching into the group's title.
    void compressorAxesReadAlike()
    {
        QList<QPair<QString, QPoint>> first;
        for (const char *tag : {"music", "sub", "main"}) {
            const PageCase *c = std::find_if(std::begin(pageCases), std::end(pageCases),
                                             [tag](const PageCase &p) { return qstrcmp(p.tag, tag) == 0; });
            showPage(*c);
            auto *plot = panel()->page(c->page)->findChild<QWidget *>(QStringLiteral("Compwidget"));
            QVERIFY(plot && plot->isVisible());
            const QRect at = plot->geometry();
            QList<QPair<QString, QPoint>> labels;
            for (QLabel *label : plot->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
                const QRect box = label->geometry();
                const bool beside = box.right() < at.left() && box.bottom() >= at.top() && box.top() <= at.bottom();
                const bool under = box.top() > at.bottom() && box.right() >= at.left() && box.left() <= at.right();
                if (!label->isVisible() || !(beside || under))
                    continue;
                const QPoint offset = box.center() - at.topLeft();
                bool number = false;
                const double db = QString(label->text()).remove(QStringLiteral("dBu")).toDouble(&number);
                if (number) {
                    // The level's place on the plot lies within the label's extent along its axis.
                    const QRect onPlot = box.translated(-at.topLeft());
                    const int place = beside ? int((20 - db) * 2.5) : int((db + 40) * 2.5);
                    const int from = beside ? onPlot.top() : onPlot.left();
                    const int to = beside ? onPlot.bottom() : onPlot.right();
                    QVERIFY2(from <= place && place <= to,
                             qPrintable(QStringLiteral("%1: %2 over %3..%4, not at %5")
                                            .arg(QLatin1String(tag), label->text()).arg(from).arg(to).arg(place)));
                }
                QVERIFY2(box.top() >= at.top() || under, qPrintable(label->text()));
                labels.append({label->text(), offset});
            }
            std::sort(labels.begin(), labels.end(), [](const auto &a, const auto &b) {
                return std::make_tuple(a.first, a.second.x(), a.second.y())
                    < std::make_tuple(b.first, b.second.x(), b.second.y());
            });
            QVERIFY2(labels.size() >= 9, tag);
            if (first.isEmpty())
                first = labels;
            QCOMPARE(labels, first);
        }
    }

    // Locked, a page's covers lie over exactly the controls they disable:
    // every locked control of the page lies under a shown cover, and the
    // covers reach no control they leave enabled.
    void lockCoversCoverTheLockedControls()
    {
        m_app.online.setLocks(0xFF, 0xFF);
        m_app.online.tickUntilQuiet();
        QStringList faults;
        for (const PageCase &c : pageCases) {
            if (c.deviceButton)
                continue;
            showPage(c);
            m_app.online.tickUntilQuiet();
            saveScreenshot(QByteArray("locked-").append(c.tag).constData());
            QWidget *page = panel()->page(c.page);
            QRegion covers;
            for (QWidget *w : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w->isVisible() && w->objectName().startsWith(QLatin1String("THR_")))
                    covers += w->geometry();
            }
            std::vector<Item> items;
            collect(page, page, items);
            for (const Item &item : items) {
                if (!isControl(item.widget))
                    continue;
                const bool covered = (QRegion(item.rect) - covers).isEmpty();
                const bool touched = covers.intersects(item.rect);
                if (!item.widget->isEnabled() && !covered)
                    faults << QStringLiteral("%1: %2 is locked but not covered").arg(QLatin1String(c.tag), item.what);
                if (item.widget->isEnabled() && touched)
                    faults << QStringLiteral("%1: %2 lies under a cover but is free").arg(QLatin1String(c.tag), item.what);
            }
        }
        m_app.online.setLocks(0, 0);
        m_app.online.tickUntilQuiet();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // In automatic mode the unit picks the set: the set buttons are disabled
    // and must look so, checked or not.
    void disabledModeButtonsLookDisabled()
    {
        showPage(pageCases[2]);
        QWidget *strip = panel()->page("formchtool_2");
        QVERIFY(strip && strip->isVisible());
        clickThroughWindow(findButton(strip, "pushButtonauto"));
        m_app.online.tickUntilQuiet();
        for (const char *name : {"pushButtonsing", "pushButtondance"}) {
            QAbstractButton *button = findButton(strip, name);
            QVERIFY2(!button->isEnabled(), name);
            const QImage disabled = button->grab().toImage();
            button->setEnabled(true);
            const QImage enabled = button->grab().toImage();
            button->setEnabled(false);
            QVERIFY2(disabled != enabled, name);
        }
        saveScreenshot("automatic-mode");
    }

    void dialogs_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(dialogCases)); ++i)
            QTest::newRow(dialogCases[i].tag) << i;
    }

    // Every dialog wears the skin with a Chinese title and readable texts;
    // Qt's own buttons speak Chinese.
    void dialogs()
    {
        QFETCH(int, row);
        const DialogCase &c = dialogCases[row];
        QPointer<QDialog> dialog = c.open(panel());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QString tag = QString::fromLatin1(c.tag).replace(QLatin1Char(' '), QLatin1Char('-'));
        if (const QString dir = qEnvironmentVariable("VOXDESK_SCREENSHOTS"); !dir.isEmpty())
            dialog->grab().save(dir + QLatin1String("/dialog-") + tag + QLatin1String(".png"));
        QStringList faults = illegibleTexts(dialog, QString::fromLatin1(c.tag));
        // The skin's navy, not the toolkit's light grey, behind the dialog's edge.
        if (luminance(dialog->grab().toImage().pixel(1, dialog->height() - 2)) > 0.05)
            faults << QStringLiteral("light ground");
        if (c.chineseTitle && !hasChinese(dialog->windowTitle()))
            faults << QStringLiteral("title \"%1\"").arg(dialog->windowTitle());
        if (c.qtOwn) {
            for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
                if (b->isVisible() && !b->text().isEmpty() && !hasChinese(b->text()))
                    faults << QStringLiteral("button \"%1\"").arg(b->text());
            }
        }
        delete dialog.data();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // About's help warns in the language its buttons were given.
    void aboutHelpWarnsInItsLanguage()
    {
        for (const bool chinese : {true, false}) {
            DialogAbout about(toolBar());
            about.setButtonTexts(chinese);
            m_app.warnings.clear();
            QTest::mouseClick(about.findChild<QAbstractButton *>(QStringLiteral("btn_help")), Qt::LeftButton);
            QCOMPARE(m_app.warnings.size(), 1);
            QCOMPARE(hasChinese(m_app.warnings.constFirst()), chinese);
        }
        m_app.warnings.clear();
    }

    // Chinese reads in Simplified Chinese forms whatever the locale, and
    // every text of the window is set in the program's one face.
    void textsTakeTheProgramsFace()
    {
        const QString latin = QFontInfo(QApplication::font()).family();
        QStringList faults;
        for (QWidget *w : m_app.window->findChildren<QWidget *>()) {
            const QString text = textOf(w);
            if (text.isEmpty())
                continue;
            if (QFontInfo(w->font()).family() != latin)
                faults << QStringLiteral("%1 is set in %2").arg(describe(w), QFontInfo(w->font()).family());
            QString chinese;
            for (QChar ch : text) {
                if (hasChinese(QString(ch)))
                    chinese += ch;
            }
            if (chinese.isEmpty())
                continue;
            QTextLayout layout(chinese, w->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun &run : layout.glyphRuns()) {
                if (run.rawFont().familyName() != QLatin1String("Noto Sans CJK SC"))
                    faults << QStringLiteral("%1 \"%2\" is drawn in %3").arg(describe(w), chinese, run.rawFont().familyName());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void connectButtonTakesItsClick()
    {
        QAbstractButton *connectButton = findButton(toolBar(), "btnConnect");
        QCOMPARE(widgetAt(centreOf(connectButton)), connectButton);
        clickThroughWindow(connectButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(device()->isOnline()), 0, 10000);
    }

private:
    static IDEVICE *device() { return appObject->device; }
    CWidgetDevice *panel() const { return m_app.panel(); }
    FormToolButton *toolBar() const { return panel()->form()->formtoolbutton; }

    static QAbstractButton *findButton(QWidget *parent, const char *name)
    {
        auto *button = parent->findChild<QAbstractButton *>(QLatin1String(name));
        if (!button)
            qWarning("no button %s", name);
        return button;
    }

    std::vector<QWidget *> bars() const
    {
        std::vector<QWidget *> result;
        for (const char *name : barNames) {
            if (QWidget *w = panel()->page(name); w && w->isVisible())
                result.push_back(w);
        }
        return result;
    }

    // What a direct child of the panel hides of whatever lies beneath it.
    static QRegion faceOf(const QWidget *w)
    {
        return (w->mask().isEmpty() ? QRegion(w->rect()) : w->mask()).translated(w->pos());
    }

    // Every face the user can see: `underFrame` as far as the pages above it
    // let it show (the frame is left out, so what lies under a bar counts),
    // `shown` as far as everything stacked above it lets it show.
    struct Faces {
        std::vector<Item> underFrame;
        std::vector<Item> shown;
        std::vector<Item> partlyCovered;
    };
    Faces visibleItems() const
    {
        Faces faces;
        const std::vector<QWidget *> frame = bars();
        const QObjectList children = panel()->children();
        for (int i = 0; i < children.size(); ++i) {
            auto *w = qobject_cast<QWidget *>(children[i]);
            if (!w || w->isWindow() || w->isHidden())
                continue;
            QRegion above;
            QRegion pagesAbove;
            for (int j = i + 1; j < children.size(); ++j) {
                auto *o = qobject_cast<QWidget *>(children[j]);
                if (!o || o->isWindow() || o->isHidden())
                    continue;
                above += faceOf(o);
                if (!insideAny(o, frame))
                    pagesAbove += faceOf(o);
            }
            std::vector<Item> items;
            collect(w, panel(), items);
            for (const Item &item : items) {
                if (item.rect.isEmpty())
                    continue;
                const QRegion uncovered = QRegion(item.rect) - pagesAbove;
                // Wholly under a page is out of sight; partly under one is a fault.
                if (!isPlot(item.widget) && !uncovered.isEmpty() && uncovered != QRegion(item.rect))
                    faces.partlyCovered.push_back(item);
                const QRect underFrame = uncovered.boundingRect();
                if (!underFrame.isEmpty())
                    faces.underFrame.push_back({item.widget, underFrame, item.what});
                const QRect shown = (QRegion(item.rect) - above).boundingRect();
                if (!shown.isEmpty())
                    faces.shown.push_back({item.widget, shown, item.what});
            }
        }
        return faces;
    }

    void showPage(const PageCase &c) { windowpages::showPage(panel(), m_app.online, c); }

    void nothingLiesUnderAnother()
    {
        const Faces faces = visibleItems();
        const std::vector<Item> &items = faces.shown;
        const std::vector<QWidget *> frame = bars();
        QStringList faults;
        for (const Item &item : faces.underFrame) {
            if (insideAny(item.widget, frame))
                continue;
            for (QWidget *bar : frame) {
                const QRect face = clippedRect(bar, bar->rect(), panel());
                if (face.intersects(item.rect))
                    faults << QStringLiteral("%1 (%2,%3 %4x%5) under %6")
                                  .arg(item.what)
                                  .arg(item.rect.x())
                                  .arg(item.rect.y())
                                  .arg(item.rect.width())
                                  .arg(item.rect.height())
                                  .arg(bar->objectName());
            }
        }
        for (const Item &item : faces.partlyCovered)
            faults << QStringLiteral("%1 (%2,%3 %4x%5) lies partly under a page")
                          .arg(item.what)
                          .arg(item.rect.x())
                          .arg(item.rect.y())
                          .arg(item.rect.width())
                          .arg(item.rect.height());
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item &a = items[i];
                const Item &b = items[j];
                // A page may lie over the plot; the plot test below sees to it.
                if (isPlot(a.widget) || isPlot(b.widget))
                    continue;
                if (a.widget == b.widget)
                    continue;
                if (a.rect.intersects(b.rect))
                    faults << QStringLiteral("%1 (%2,%3 %4x%5) overlaps %6 (%7,%8 %9x%10)")
                                  .arg(a.what)
                                  .arg(a.rect.x())
                                  .arg(a.rect.y())
                                  .arg(a.rect.width())
                                  .arg(a.rect.height())
                                  .arg(b.what)
                                  .arg(b.rect.x())
                                  .arg(b.rect.y())
                                  .arg(b.rect.width())
                                  .arg(b.rect.height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The page's other tabs, each as the user opens it, hold to the same.
    void everyTabShowsWhole(QWidget *page)
    {
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible() || clippedRect(tabs, tabs->rect(), panel()).isEmpty())
                continue;
            // The page's language names its tabs, whatever Qt's translations did.
            for (int i = 0; i < tabs->count(); ++i)
                QVERIFY2(hasChinese(tabs->tabText(i)), qPrintable(tabs->tabText(i)));
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == shown || !tabs->isTabEnabled(i))
                    continue;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                QCOMPARE(tabs->currentIndex(), i);
                m_app.online.tickUntilQuiet();
                nothingLiesUnderAnother();
                noTextIsCutShort();
                everyTextIsLegible(tabs->tabText(i));
                everyControlShowsWhole(page);
                oneCloseButton(page);
            }
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(shown).center());
            m_app.online.tickUntilQuiet();
        }
    }

    // A page closes with one button, not one per layer of it.
    void oneCloseButton(QWidget *page)
    {
        QStringList shown;
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
            if (b->isVisible() && b->objectName().startsWith(QLatin1String("btnclose")) && widgetAt(centreOf(b)) == b)
                shown << describe(b);
        }
        QVERIFY2(shown.size() <= 1, qPrintable(shown.join(QLatin1String(", "))));
    }

    // Every text the user can see with the page is shown whole: a label's
    // ink lies inside its label, a list's current entry is drawn whole.
    void noTextIsCutShort()
    {
        QStringList faults;
        const auto fault = [&](QWidget *w, const QString &text, int needed, int room) {
            faults << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(describe(w), text).arg(needed).arg(room);
        };
        for (QWidget *w : panel()->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            // Only what is on top where it lies: texts under another page are
            // out of sight, those under a lock cover still show through it.
            const QRect face = clippedRect(w, w->rect(), panel());
            const QWidget *onTop = face.isEmpty() ? nullptr : panel()->childAt(face.center());
            const bool cover = onTop && onTop->objectName().startsWith(QLatin1String("THR_"));
            if (!onTop || (onTop != w && !w->isAncestorOf(onTop) && !cover))
                continue;
            if (auto *label = qobject_cast<QLabel *>(w)) {
                const QString text = label->text();
                if (text.isEmpty() || label->wordWrap() || text.contains(QLatin1Char('\n'))
                    || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                    continue;
                const QFontMetrics fm = label->fontMetrics();
                const QRect box = label->contentsRect();
                const QRect line = label->style()->itemTextRect(fm, box, int(label->alignment()), true, text);
                const QRect ink = inkOf(fm, text).translated(line.left(), line.top() + fm.ascent());
                if (ink.left() < box.left() || ink.right() > box.right())
                    fault(label, text, ink.width(), box.width());
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                const int needed = inkOf(combo->fontMetrics(), combo->currentText()).width();
                if (const int drawn = drawnEntryWidth(combo); needed > drawn)
                    fault(combo, combo->currentText(), needed, drawn);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // What a page shows, it shows whole and in place: no control is cut by
    // the page, a tab or a group around it, nothing scrolls. Controls parked
    // wholly out of the window are out of reach on purpose.
    void everyControlShowsWhole(QWidget *page)
    {
        QStringList faults;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const QRect shown = clippedRect(w, w->rect(), panel());
            if (qobject_cast<QScrollArea *>(w) && !shown.isEmpty())
                faults << QStringLiteral("%1 scrolls").arg(describe(w));
            if (!isControl(w) || shown.isEmpty())
                continue;
            const QRect whole(w->mapTo(panel(), QPoint(0, 0)), w->size());
            if (shown != whole)
                faults << QStringLiteral("%1 (%2,%3 %4x%5) shows only %6x%7")
                              .arg(describe(w))
                              .arg(whole.x())
                              .arg(whole.y())
                              .arg(whole.width())
                              .arg(whole.height())
                              .arg(shown.width())
                              .arg(shown.height());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The line under a group's title stands clear of the texts in the group:
    // a column label drawn across it runs into the title and reads as part
    // of it.
    void textsClearTheirGroupsTitles(QWidget *page)
    {
        QStringList faults;
        for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
            if (!group->isVisible() || group->title().isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.rect = group->rect();
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            opt.textAlignment = group->alignment();
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            // Only a group whose title shows: others lie under a page or out of the window.
            const QRect shownTitle = clippedRect(group, title, panel());
            if (shownTitle.isEmpty() || panel()->childAt(shownTitle.center()) != group)
                continue;
            // The top line as the style draws it, beside the title.
            const int column = title.right() + 4;
            if (column >= group->width() - 4)
                continue;
            QImage drawn(group->size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                group->style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &painter, group);
            }
            int line = 0;
            while (line < drawn.height() && qAlpha(drawn.pixel(column, line)) == 0)
                ++line;
            for (QLabel *label : group->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
                const QString text = label->text();
                if (!label->isVisible() || text.isEmpty() || Qt::mightBeRichText(text))
                    continue;
                const QFontMetrics fm = label->fontMetrics();
                const QRect at = label->style()->itemTextRect(fm, label->contentsRect(), int(label->alignment()), true, text);
                const QRect ink = fm.tightBoundingRect(text).translated(at.left(), at.top() + fm.ascent()).translated(label->pos());
                // The ink wholly below the line, with a pixel of ground between.
                if (ink.top() <= line + 1)
                    faults << QStringLiteral("%1 \"%2\" (ink from y %3) meets the top line of \"%4\" (y %5)")
                                  .arg(describe(label), text)
                                  .arg(ink.top())
                                  .arg(group->title())
                                  .arg(line);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyTextIsLegible(const QString &where)
    {
        const QStringList faults = illegibleTexts(panel(), where);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A channel page leaves the curve being edited in view: most of the plot
    // shows, every marker can be taken at its centre, and the chosen marker's
    // readout shows whole inside the plot, on its own ground, on no marker.
    void theGraphStaysInView()
    {
        auto *plot = panel()->form()->widget_curve->findChild<CCurveWidget *>();
        QVERIFY(plot);
        // A lock cover over the graph holds it on purpose and shows it through.
        const auto shows = [&](QPoint inPlot) {
            const QWidget *at = widgetAt(plot->mapTo(panel(), inPlot));
            return at == plot
                || (at && at->objectName().startsWith(QLatin1String("THR_")) && panel()->form()->widget_curve->isAncestorOf(at));
        };
        int samples = 0, free = 0;
        for (int y = 0; y < plot->height(); y += 2) {
            for (int x = 0; x < plot->width(); x += 2) {
                ++samples;
                free += shows(QPoint(x, y));
            }
        }
        QVERIFY2(free >= 0.85 * samples,
                 qPrintable(QStringLiteral("%1 % of the plot is free").arg(100.0 * free / samples, 0, 'f', 1)));
        QStringList faults;
        const QRect inside = plot->rect();
        const QVector<QRect> readouts = plot->readoutBoxes();
        int shownReadouts = 0;
        for (const CHoverPoint *marker : plot->hoverList) {
            if (marker->hidden || !marker->visible)
                continue;
            const QPoint centre(std::clamp(marker->x, inside.left(), inside.right()),
                                std::clamp(marker->y, inside.top(), inside.bottom()));
            if (!shows(centre))
                faults << QStringLiteral("marker %1 at %2,%3 cannot be taken").arg(marker->label).arg(marker->x).arg(marker->y);
            if (!marker->showsReadout())
                continue;
            const QRect readout = readouts.value(shownReadouts++);
            if (!inside.contains(readout))
                faults << QStringLiteral("marker %1's readout leaves the plot").arg(marker->label);
            int covered = 0;
            for (int y = readout.top(); y <= readout.bottom(); ++y) {
                for (int x = readout.left(); x <= readout.right(); ++x)
                    covered += !shows(QPoint(x, y));
            }
            if (covered > 0)
                faults << QStringLiteral("marker %1's readout is covered at %2 pixels").arg(marker->label).arg(covered);
            for (const CHoverPoint *other : plot->hoverList) {
                if (!other->hidden && other->visible && readout.intersects(other->paintedArea(plot->fontMetrics(), inside)))
                    faults << QStringLiteral("marker %1's readout covers marker %2").arg(marker->label, other->label);
            }
            // Its text against its ground, as drawn.
            const QImage face = plot->grab(readout).toImage();
            const QRgb ground = face.pixel(2, 2);
            double best = 0;
            for (int y = 2; y < face.height() - 2; ++y) {
                for (int x = 2; x < face.width() - 2; ++x)
                    best = std::max(best, contrast(face.pixel(x, y), ground));
            }
            if (best < legibleContrast)
                faults << QStringLiteral("marker %1's readout reads at %2").arg(marker->label).arg(best, 0, 'f', 2);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Where the page lies over the plot, what shows there is the page: the
    // picture does not change when the graph goes away.
    void pageHidesTheGraphItCovers(QWidget *page)
    {
        QWidget *graph = panel()->form()->widget_curve;
        const QImage withGraph = panel()->grab().toImage();
        graph->hide();
        const QImage withoutGraph = panel()->grab().toImage();
        graph->show();
        const QRegion pageFace = (page->mask().isEmpty() ? QRegion(page->rect()) : page->mask())
                                     .translated(page->pos());
        const QRegion covered = pageFace & QRegion(clippedRect(graph, graph->rect(), panel()));
        int seeThrough = 0;
        for (const QRect &r : covered) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x)
                    seeThrough += withGraph.pixel(x, y) != withoutGraph.pixel(x, y);
            }
        }
        QCOMPARE(seeThrough, 0);
    }

    // A marker the user can see, even in part, can be grabbed somewhere on
    // its face; one he cannot see lies wholly under a page.
    void everyVisibleMarkerCanBeGrabbed()
    {
        auto *plot = panel()->form()->widget_curve->findChild<CCurveWidget *>();
        QVERIFY(plot);
        const std::vector<QWidget *> frame = bars();
        QStringList faults;
        for (const CHoverPoint *marker : plot->hoverList) {
            if (marker->hidden || !marker->visible)
                continue;
            bool grabbable = false;
            QWidget *hiding = nullptr;
            const int left = marker->x - marker->height / 2;
            const int top = marker->y - marker->height / 2;
            for (int y = top; y <= top + marker->height && !grabbable; y += 2) {
                for (int x = left; x <= left + marker->width && !grabbable; x += 2) {
                    if (!plot->rect().contains(x, y))
                        continue;
                    QWidget *at = widgetAt(plot->mapTo(panel(), QPoint(x, y)));
                    grabbable = at == plot;
                    QWidget *top = at;
                    while (top && top->parentWidget() != panel())
                        top = top->parentWidget();
                    const bool underPage = top && top != panel()->form()->widget_curve && !insideAny(top, frame);
                    // A lock cover holds the markers on purpose.
                    if (at && at->objectName().startsWith(QLatin1String("THR_")))
                        continue;
                    if (!grabbable && !underPage && !hiding)
                        hiding = at;
                }
            }
            if (!grabbable && hiding)
                faults << QStringLiteral("marker %1 at %2,%3 shows but lies under %4")
                              .arg(marker->label)
                              .arg(marker->x)
                              .arg(marker->y)
                              .arg(describe(hiding));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The controls Tab stops at that the user sees on top where they lie,
    // in the window's focus chain order.
    std::vector<QWidget *> tabStops(const QWidget *within) const
    {
        std::vector<QWidget *> stops;
        QWidget *w = m_app.window.get();
        do {
            w = w->nextInFocusChain();
            if (!within->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
                || !w->isVisible() || !w->isEnabled())
                continue;
            const QWidget *at = widgetAt(centreOf(w));
            if (at == w || w->isAncestorOf(at))
                stops.push_back(w);
        } while (w != m_app.window.get());
        return stops;
    }

    // Tab moves on to the right, or down to the next row; never back left
    // or up within a column.
    void tabFollowsTheReadingOrder(QWidget *page)
    {
        QStringList faults;
        for (const QWidget *within : {static_cast<const QWidget *>(page), static_cast<const QWidget *>(toolBar())}) {
            const std::vector<QWidget *> stops = tabStops(within);
            for (std::size_t i = 1; i < stops.size(); ++i) {
                const QPoint from = centreOf(stops[i - 1]), to = centreOf(stops[i]);
                const int dx = to.x() - from.x(), dy = to.y() - from.y();
                if ((dx < 0 && dy <= 0) || (dy < 0 && dx <= 0))
                    faults << QStringLiteral("Tab goes from %1 back to %2").arg(describe(stops[i - 1]), describe(stops[i]));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every control Tab stops at looks different while it has the focus.
    void focusShowsOnEveryControl(QWidget *page)
    {
        QWidget *window = m_app.window.get();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QStringList faults;
        std::vector<QWidget *> stops = tabStops(page);
        const std::vector<QWidget *> bar = tabStops(toolBar());
        stops.insert(stops.end(), bar.begin(), bar.end());
        const auto noFocus = [] {
            if (QWidget *f = QApplication::focusWidget())
                f->clearFocus();
        };
        for (QWidget *w : stops) {
            const QRect face = clippedRect(w, w->rect(), window);
            noFocus();
            const QImage without = window->grab(face).toImage();
            w->setFocus(Qt::TabFocusReason);
            const QImage with = window->grab(face).toImage();
            if (!w->hasFocus() || with == without)
                faults << QStringLiteral("%1 shows no focus").arg(describe(w));
        }
        noFocus();
        m_app.online.tickUntilQuiet();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The centre of a widget's visible face, in panel coordinates.
    QPoint centreOf(const QWidget *w) const { return clippedRect(w, w->rect(), panel()).center(); }

    // The widget a mouse press at a panel point goes to: the window's own
    // lookup, which honours stacking, masks and hidden widgets (the same as
    // QApplication::widgetAt, without depending on where the screen ends).
    QWidget *widgetAt(QPoint inPanel) const { return m_app.window->childAt(panel()->mapTo(m_app.window.get(), inPanel)); }

    void clickThroughWindow(QWidget *target)
    {
        const QPoint inWindow = panel()->mapTo(m_app.window.get(), centreOf(target));
        QTest::mouseClick(m_app.window->windowHandle(), Qt::LeftButton, {}, inWindow);
    }

    void frameButtonsTakeTheirClicks(const PageCase &c)
    {
        std::vector<QWidget *> controls;
        for (QWidget *bar : bars()) {
            for (QWidget *w : bar->findChildren<QWidget *>()) {
                if (isControl(w) && w->isVisible() && !clippedRect(w, w->rect(), panel()).isEmpty())
                    controls.push_back(w);
            }
        }
        QVERIFY(!controls.empty());
        // Whatever opens modally is closed again at once.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != m_app.window.get())
                modal->close();
        });
        closer.start(10);
        for (QWidget *w : controls) {
            QWidget *at = widgetAt(centreOf(w));
            QVERIFY2(at == w || w->isAncestorOf(at),
                     qPrintable(QStringLiteral("%1 shows %2 at its centre")
                                    .arg(describe(w), at ? describe(at) : QStringLiteral("nothing"))));
            auto *button = qobject_cast<QAbstractButton *>(w);
            if (!button || !button->isEnabled()
                || std::find_if(std::begin(notClicked), std::end(notClicked),
                                [&](const char *n) { return button->objectName() == QLatin1String(n); })
                       != std::end(notClicked))
                continue;
            showPage(c);
            m_app.online.tickUntilQuiet();
            if (!button->isVisible())
                continue;
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            clickThroughWindow(button);
            QCOMPARE(clicked.count(), 1);
            if (button->objectName() == QLatin1String(helpButton)) {
                QCOMPARE(m_app.warnings.size(), 1);
                m_app.warnings.clear();
            }
            const AllowedFrames *allowed = allowedFor(button->objectName());
            for (const unitemu::LoggedFrame &f : m_app.online.tickUntilQuiet()) {
                QVERIFY2(allowed && allowed->commands.count(f.command),
                         qPrintable(QStringLiteral("%1 sent command 0x%2")
                                        .arg(describe(button))
                                        .arg(int(f.command), 2, 16)));
            }
        }
        showPage(c);
    }

    void saveScreenshot(const char *tag)
    {
        const QString dir = qEnvironmentVariable("VOXDESK_SCREENSHOTS");
        if (!dir.isEmpty())
            m_app.window->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(tag).replace(QLatin1Char(' '), QLatin1Char('-'))
                                  + QLatin1String(".png"));
    }

    WholeWindow m_app;
};

QTEST_MAIN(TestPageLayout)
#include "tst_page_layout.moc"
