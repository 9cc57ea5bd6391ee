#pragma once

#include "CWidgetDevice.h"
#include "FormMainVol.h"
#include "IDEVICE.h"
#include "OnlineUnit.h"
#include "ui_CWidgetDevice.h"

#include <QAbstractButton>
#include <QTest>

#include <iterator>

// The pages of the main window and how a user reaches each: a channel
// button, then optionally a device page button of the tool bar over it.
namespace windowpages {

struct PageCase {
    const char *tag;
    const char *channelButton;
    const char *deviceButton; // null for a channel page
    const char *page;
};

inline constexpr PageCase pageCases[] = {
    {"microphone", "btnmike", nullptr, "formmikeparams"},
    {"music", "btnmusic", nullptr, "formmainparams"},
    {"sub", "btnsub", nullptr, "formsubparams"},
    {"centre", "btncenter", nullptr, "formcenterparams"},
    {"effect", "btnsurround", nullptr, "formmikeeffect"},
    {"main", "btnmain", nullptr, "formcinemavol"},
    {"device setup", "btnmain", "btnFile", "Formdevicesetup"},
    {"programs", "btnmike", "btnDevice", "formprog"},
    {"system setup", "btnsub", "btnsystemsetup", "formsystemsetup"},
};

// A test's data: a row a page, its index in pageCases as "row".
inline void addPageRows()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(pageCases)); ++i)
        QTest::newRow(pageCases[i].tag) << i;
}

// Clicks 连接 on the tool bar as the user does; true once the unit is online.
inline bool connectFromToolBar(CWidgetDevice *panel, OnlineUnit &unit)
{
    QTest::mouseClick(panel->form()->formtoolbutton->findChild<QAbstractButton *>(QStringLiteral("btnConnect")),
                      Qt::LeftButton);
    return QTest::qWaitFor([&unit] { return unit.device()->isOnline() != 0; }, 15000);
}

inline QAbstractButton *findButton(QWidget *in, const char *name)
{
    return in->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Clicks through to the page, as the user does.
inline void showPage(CWidgetDevice *panel, OnlineUnit &unit, const PageCase &c)
{
    bool devicePageShown = false;
    for (const PageCase &other : pageCases)
        devicePageShown = devicePageShown || (other.deviceButton && panel->page(other.page)->isVisible());
    if (panel->page(c.page)->isVisible() && (c.deviceButton || !devicePageShown))
        return;
    if (QAbstractButton *b = findButton(panel->form()->formchtool, c.channelButton))
        QTest::mouseClick(b, Qt::LeftButton);
    if (c.deviceButton)
        QTest::mouseClick(findButton(panel->form()->formtoolbutton, c.deviceButton), Qt::LeftButton);
    unit.tickUntilQuiet();
}

// A button of the mode strip (pushButtonman, pushButtonsing, ...).
inline QAbstractButton *modeButton(QWidget *window, const char *name)
{
    auto *strip = window->findChild<FormMainVol *>();
    return strip ? findButton(strip, name) : nullptr;
}

// Manual mode on the sing set, picked on the mode strip as the user does.
inline bool pickManualSing(QWidget *window, OnlineUnit &unit)
{
    QAbstractButton *manual = modeButton(window, "pushButtonman");
    QAbstractButton *sing = modeButton(window, "pushButtonsing");
    if (!manual || !sing)
        return false;
    QTest::mouseClick(manual, Qt::LeftButton);
    if (unit.device()->danceMode() != 0)
        QTest::mouseClick(sing, Qt::LeftButton);
    unit.tickUntilQuiet(4);
    return unit.device()->danceMode() == 0 && unit.device()->manualMode() != 0;
}

} // namespace windowpages
