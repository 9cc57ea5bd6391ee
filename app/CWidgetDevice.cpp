#include "CWidgetDevice.h"

#include "AuxDialog.h"
#include "CHALDENQ.h"
#include "CLongFlowGuard.h"
#include "Dialogsec.h"
#include "FormCenterParams.h"
#include "FormCinemaVol.h"
#include "FormMainVol.h"
#include "FormProg.h"
#include "FormSubParams.h"
#include "IDEVICE.h"
#include "RefreshCode.h"

#include <QKeyEvent>
#include <QRect>
#include <QRegion>

// Pages are looked up by object name, so a page that is not part of the
// build is simply skipped. Adding a page means placing it in the form at its
// place in creation order (marked there) and nothing here, except signal
// wiring, which goes into wirePages().
namespace {
struct PageRect {
    const char *name;
    QRect rect;
};

// Rectangles every channel layout gives its pages.
const PageRect channelPageRects[] = {
    {"formmainvol", {588, 522, 415, 178}},     {"formmikevol", {588, 522, 415, 178}},
    {"formcentervol", {588, 522, 415, 178}},   {"formsubvol", {588, 522, 415, 178}},
    {"formsurroundvol", {588, 522, 415, 178}}, {"formsubparams", {395, 0, 535, 370}},
    {"formcenterparams", {395, 0, 535, 370}},  {"formsurroundparams", {395, 0, 535, 370}},
    {"formmainparams", {620, 0, 310, 370}},    {"formmikeparams", {830, 0, 100, 370}},
    {"formcinemavol", {500, 0, 430, 370}},     {"formmikeeffect", {397, 0, 535, 370}},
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
const QRect devicePageRect(4, 0, 930, 370);

const QRect backPictureRect(9, 48, 577, 645);

struct IndicatorLook {
    const char *picture;
    const char *led;
};
const IndicatorLook offlineLook = {"background:url(:/vexa/VEXA/yonline1.png);",
                                   "background:url(:/vexa/VEXA/led01.png);"};
const IndicatorLook onlineLook = {"background:url(:/vexa/VEXA/yonline2.png);",
                                  "background:url(:/vexa/VEXA/led02.png);"};

IDEVICE *device()
{
    return appObject->device;
}

// A channel page's rectangle reaches over the tool bar and the graph; it
// takes the mouse only where it has controls, so whatever lies beneath its
// empty parts stays reachable. Hidden children count: covers show later.
void maskToChildren(QWidget *page)
{
    QRegion region;
    for (QObject *child : page->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            region += w->geometry();
    }
    page->setMask(region.isEmpty() ? QRegion(page->rect()) : region);
}

void setPageVisible(QWidget *page, bool visible)
{
    if (page)
        page->setVisible(visible);
}
}

const std::array<int, 4> CWidgetDevice::logoKeys = {Qt::Key_L, Qt::Key_O, Qt::Key_G, Qt::Key_O};

CWidgetDevice::CWidgetDevice(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    device()->addDispWidget(this);
    connect(this, &CWidgetDevice::notifyRefresh, this, &CWidgetDevice::onRefresh);
    connect(this, &CWidgetDevice::notifyTimeOut, this, &CWidgetDevice::onTimeOut);
    wirePages();
    widget_logo->hide();
    widget_backbmp1->setGeometry(backPictureRect);
    widget_backbmp1->hide();
    layoutChannelPage(1);
}

CWidgetDevice::~CWidgetDevice()
{
    device()->removeDispWidget(this);
}

void CWidgetDevice::wirePages()
{
    formtoolbutton->setDevicePages(page(devicePages[0]), page(devicePages[1]),
                                   page(devicePages[2]));
    // Every sing/dance switch reloads these pages, in this order.
    connect(formchtool_2, &FormMainVol::changedance, formcinemavol, &FormCinemaVol::changedance);
    connect(formchtool_2, &FormMainVol::changedance, formcenterparams, &FormCenterParams::changedance);
    connect(formchtool_2, &FormMainVol::changedance, formsubparams, &FormSubParams::changedance);
    // The connect flow reads the current program through the program page.
    formtoolbutton->setProgramReader([page = formprog](int program) { return page->readProgramFromUnit(program); });
    // The whole-unit file carries the two setup pages' tables.
    formprog->setSetupPages(Formdevicesetup, formsystemsetup);
}

QWidget *CWidgetDevice::page(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void CWidgetDevice::dispRefresh(int cmd, int arg1, int)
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

void CWidgetDevice::dispTimeOut()
{
    const int online = device()->isOnline();
    if (online == m_lastOnline)
        return;
    m_lastOnline = online;
    const IndicatorLook &look = online > 0 ? onlineLook : offlineLook;
    widget_online->setStyleSheet(QLatin1String(look.picture));
    widget_online_2->setStyleSheet(QLatin1String(look.led));
}

void CWidgetDevice::TimeOutSlot() {}
void CWidgetDevice::onRefresh(int, int, int) {}
void CWidgetDevice::onTimeOut() {}

void CWidgetDevice::layoutChannelPage(int code)
{
    for (const char *name : devicePages)
        setPageVisible(page(name), false);
    setPageVisible(page(lockPage), false);
    for (const PageRect &r : channelPageRects) {
        if (QWidget *p = page(r.name)) {
            p->setGeometry(r.rect);
            maskToChildren(p);
        }
    }
    if (code >= 0 && code < channelLayoutCount) {
        const ChannelLayout &layout = channelLayouts[code];
        for (const char *name : channelPages)
            setPageVisible(page(name), qstrcmp(name, layout.page) == 0);
        setPageVisible(page(sectionStrip), layout.showStrip);
    }
    for (const char *name : volumePages)
        setPageVisible(page(name), false);
    widget_backbmp1->hide();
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
    // A long flow waits with events running; it must not be joined by a dialog.
    if (CLongFlowGuard::isRunning())
        return;
    if (event->key() == Qt::Key_F12) {
        openAuxDialog();
        return;
    }
    if (m_logoSequence.feed(event->key()) && device()->isOnline() > 0)
        openLogoDialog();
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
