#include "CWidgetDevice.h"

#include "AuxDialog.h"
#include "CHALDENQ.h"
#include "CLongFlowGuard.h"
#include "CWidgetOutChannel.h"
#include "Dialogsec.h"
#include "FormCenterParams.h"
#include "FormCinemaVol.h"
#include "FormDeviceSetup.h"
#include "FormMainVol.h"
#include "FormProg.h"
#include "FormSubParams.h"
#include "IDEVICE.h"
#include "PageMask.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include <QKeyEvent>
#include <QRect>

#include <iterator>

// Pages are looked up by object name, so a page that is not part of the
// build is simply skipped. Adding a page means placing it in the form at its
// place in creation order (marked there) and nothing here, except signal
// wiring, which goes into wirePages().
namespace {
struct PageRect {
    const char *name;
    QRect rect;
};

// Rectangles every channel layout gives its pages. The channel pages span
// the window: their groups lie below the channel tool bar, right of the
// output panel's band columns, where nothing else is drawn, so the graph
// stays in view; each page is masked to what it shows.
const QRect wholePanel(0, 0, 1014, 700);
const PageRect channelPageRects[] = {
    {"formmainvol", {588, 522, 415, 178}},     {"formmikevol", {588, 522, 415, 178}},
    {"formcentervol", {588, 522, 415, 178}},   {"formsubvol", {588, 522, 415, 178}},
    {"formsurroundvol", {588, 522, 415, 178}}, {"formsubparams", wholePanel},
    {"formcenterparams", wholePanel},          {"formsurroundparams", {395, 0, 535, 370}},
    {"formmainparams", wholePanel},            {"formmikeparams", wholePanel},
    {"formcinemavol", wholePanel},             {"formmikeeffect", wholePanel},
};

// The page each channel page code shows, and whether the sing/dance strip
// shows with it. The surround page is in no entry: no code shows it.
struct ChannelLayout {
    const char *page;
    bool showStrip;
};
const ChannelLayout channelLayouts[] = {
    {"formmikeparams", false}, // 0 microphone
    {"formmainparams", false}, // 1 music
    {"formsubparams", true},   // 2 sub
    {"formcenterparams", true},// 3 centre
    {"formmikeeffect", false}, // 4 effect
    {"formcinemavol", true},   // 5 main (cinema)
};
constexpr int channelLayoutCount = int(sizeof(channelLayouts) / sizeof(channelLayouts[0]));

const char *const channelPages[] = {
    "formmainparams", "formmikeparams", "formcenterparams", "formsubparams",
    "formsurroundparams", "formcinemavol", "formmikeeffect",
};
const char *const volumePages[] = {
    "formmainvol", "formmikevol", "formcentervol", "formsubvol", "formsurroundvol",
};
const char *const sectionStrip = "formchtool_2";
const char *const lockPage = "formsystemlocka";

// The device pages, by the page number of refresh 228.
const char *const devicePages[] = {"Formdevicesetup", "formprog", "formsystemsetup"};
constexpr int devicePageCount = int(sizeof(devicePages) / sizeof(devicePages[0]));
// Below the channel tool bar, over the output channel panel: the graph stays
// whole and live above the page, and the panel's controls lie wholly under it.
const QRect devicePageRect(4, 350, 1010, 346);

const QRect backPictureRect(9, 48, 577, 645);

// The output panels that open the stack of pages. A form builds a stack's
// pages with no parent, where a panel finds no device, so they are built
// here, in the form's order and before the rest of it.
const char *const stackedOutputPanels[] = {"widgetOut1", "widgetOut2"};

// The frame around the pages. The pages' rectangles reach over it, so it is
// raised above them and keeps its clicks whatever page shows; the pages keep
// their controls clear of it.
const char *const frameWidgets[] = {"formtoolbutton", "widget_2",        "formchtool",
                                    "widget_online",  "widget_online_2", "formchtool_2"};

struct IndicatorLook {
    const char *picture;
    const char *led;
};
const IndicatorLook offlineLook = {"background:url(:/vexa/VEXA/yonline1.png);",
                                   "background:url(:/vexa/VEXA/led01.png);"};
const IndicatorLook onlineLook = {"background:url(:/vexa/VEXA/yonline2.png);",
                                  "background:url(:/vexa/VEXA/led02.png);"};

void setPageVisible(QWidget *page, bool visible)
{
    if (page)
        page->setVisible(visible);
}
}

const std::array<int, 4> CWidgetDevice::logoKeys = {Qt::Key_L, Qt::Key_O, Qt::Key_G, Qt::Key_O};

CWidgetDevice::CWidgetDevice(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::WidgetDevice>())
{
    QWidget *stacked[std::size(stackedOutputPanels)];
    for (std::size_t i = 0; i < std::size(stackedOutputPanels); ++i) {
        stacked[i] = new CWidgetOutChannel(this);
        stacked[i]->setObjectName(QLatin1String(stackedOutputPanels[i]));
    }
    m_ui->setupUi(this);
    for (std::size_t i = 0; i < std::size(stackedOutputPanels); ++i)
        m_ui->stackedWidget->insertWidget(int(i), stacked[i]);
    m_ui->stackedWidget->setCurrentIndex(0);
    wirePages();
    // A channel page's rectangle reaches over the graph; it takes the mouse
    // only where it shows controls, so the graph stays reachable elsewhere.
    // Where it lies over the graph it paints its own panel (style sheet),
    // so no curve shows through its controls.
    for (const PageRect &r : channelPageRects) {
        if (QWidget *p = page(r.name)) {
            p->setAttribute(Qt::WA_StyledBackground);
            PageMask::attach(p);
        }
    }
    for (const char *name : frameWidgets) {
        if (QWidget *w = page(name))
            w->raise();
    }
    // The quick volume strip wears its captioned picture.
    m_ui->widget_2->setAttribute(Qt::WA_StyledBackground);
    // Only a corner of the test page and of the older tool bar lies on the
    // panel, slivers of their controls: the graph covers them.
    m_ui->widget->stackUnder(m_ui->widget_curve);
    m_ui->widgetButtons->stackUnder(m_ui->widget_curve);
    m_ui->widget_logo->hide();
    m_ui->widget_backbmp1->setGeometry(backPictureRect);
    m_ui->widget_backbmp1->hide();
    layoutChannelPage(1);
}

CWidgetDevice::~CWidgetDevice()
{
}

void CWidgetDevice::wirePages()
{
    m_ui->formtoolbutton->setDevicePages(page(devicePages[0]), page(devicePages[1]),
                                   page(devicePages[2]));
    // Every sing/dance switch reloads these pages, in this order.
    connect(m_ui->formchtool_2, &FormMainVol::changedance, m_ui->formcinemavol, &FormCinemaVol::changedance);
    connect(m_ui->formchtool_2, &FormMainVol::changedance, m_ui->formcenterparams, &FormCenterParams::changedance);
    connect(m_ui->formchtool_2, &FormMainVol::changedance, m_ui->formsubparams, &FormSubParams::changedance);
    // The connect flow drives the main link and reads the current program
    // through the program page.
    m_ui->formtoolbutton->setMainLink(appObject->mainLink());
    const auto readProgram = [page = m_ui->formprog](int program) { return page->readProgramFromUnit(program); };
    m_ui->formtoolbutton->setProgramReader(readProgram);
    m_ui->formtoolbutton->setEntryReader(
        [page = m_ui->formprog](const std::function<void(int)> &progress, const std::function<void()> &readsOver) {
            return page->readAllEntries(progress, readsOver);
        });
    // The setup pages' power-on recall ends with the same read.
    for (FormDeviceSetup *setup : {m_ui->Formdevicesetup, m_ui->QFormDeviceSetup})
        setup->setProgramReader(readProgram);
    // The whole-unit file carries the two setup pages' tables.
    m_ui->formprog->setSetupPages(m_ui->Formdevicesetup, m_ui->formsystemsetup);
}

QWidget *CWidgetDevice::page(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void CWidgetDevice::onRefresh(int cmd, int arg1, int)
{
    switch (cmd) {
    case RefreshCode::ShowDevicePage:
        toggleDevicePage(arg1);
        break;
    case RefreshCode::ChannelPage:
        layoutChannelPage(arg1);
        break;
    case RefreshCode::PageGroup:
        // Nothing on this panel changes with the page group.
        break;
    default:
        break;
    }
}

void CWidgetDevice::onTimeOut()
{
    const int online = device()->isOnline();
    if (online == m_lastOnline)
        return;
    m_lastOnline = online;
    const IndicatorLook &look = online > 0 ? onlineLook : offlineLook;
    m_ui->widget_online->setStyleSheet(QLatin1String(look.picture));
    m_ui->widget_online_2->setStyleSheet(QLatin1String(look.led));
}

void CWidgetDevice::layoutChannelPage(int code)
{
    for (const char *name : devicePages)
        setPageVisible(page(name), false);
    setPageVisible(page(lockPage), false);
    for (const PageRect &r : channelPageRects) {
        if (QWidget *p = page(r.name))
            p->setGeometry(r.rect);
    }
    if (code >= 0 && code < channelLayoutCount) {
        const ChannelLayout &layout = channelLayouts[code];
        for (const char *name : channelPages)
            setPageVisible(page(name), qstrcmp(name, layout.page) == 0);
        setPageVisible(page(sectionStrip), layout.showStrip);
    }
    for (const char *name : volumePages)
        setPageVisible(page(name), false);
    m_ui->widget_backbmp1->hide();
}

void CWidgetDevice::toggleDevicePage(int which)
{
    for (const char *name : devicePages) {
        if (QWidget *p = page(name))
            p->setGeometry(devicePageRect);
    }
    if (which < 0 || which >= devicePageCount)
        return;
    for (int i = 0; i < devicePageCount; ++i) {
        if (i != which)
            setPageVisible(page(devicePages[i]), false);
    }
    setPageVisible(page(lockPage), false);
    if (QWidget *p = page(devicePages[which]))
        p->setVisible(p->isHidden());
}

void CWidgetDevice::keyPressEvent(QKeyEvent *event)
{
    // Handled here whatever the key: nothing goes on to the main window.
    event->accept();
    if (!seen(event))
        panelKey(event->key());
}

bool CWidgetDevice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        m_keySeen = {};
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (seen(key))
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Only keys meant for this panel's window, not for its dialogs.
    if (!target || (target != this && !isAncestorOf(target)))
        return false;
    m_keySeen = {event, key->key(), key->timestamp()};
    return panelKey(key->key());
}

bool CWidgetDevice::seen(const QKeyEvent *event) const
{
    return event == m_keySeen.event && event->key() == m_keySeen.key && event->timestamp() == m_keySeen.timestamp;
}

bool CWidgetDevice::panelKey(int key)
{
    // A long flow waits with events running; it must not be joined by a dialog.
    if (CLongFlowGuard::isRunning(device()))
        return false;
    if (key == Qt::Key_F12) {
        openAuxDialog();
        return true;
    }
    if (m_logoSequence.feed(key) && device()->isOnline() > 0) {
        openLogoDialog();
        return true;
    }
    return false;
}

void CWidgetDevice::openAuxDialog()
{
    AuxDialog dialog(this);
    dialog.exec();
}

void CWidgetDevice::openLogoDialog()
{
    Dialogsec dialog(this);
    dialog.exec();
}
