#include "FormChTool.h"

#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "RefreshCode.h"
#include "delayMs.h"

#include <QApplication>

namespace {
// Page code of each channel button, in the order the theatre switch looks
// for the checked one when it re-applies the selection.
struct ChannelButton {
    QPushButton *Ui::FormChTool::*button;
    int pageCode;
};
constexpr ChannelButton channelButtons[] = {
    {&Ui::FormChTool::btnmike, 0},   {&Ui::FormChTool::btnmusic, 1},
    {&Ui::FormChTool::btnsub, 2},    {&Ui::FormChTool::btncenter, 3},
    {&Ui::FormChTool::btnsurround, 4}, {&Ui::FormChTool::btnmain, 5},
};

// The theatre switch gives the unit this long to change over.
constexpr int theatreWaitSteps = 20;
constexpr unsigned theatreWaitStepMs = 100;
}

void FormChTool::selectChannelPage(int ch)
{
    device()->setCurrentChannel(ch);
    device()->setSelectedBand(0);
    device()->broadcastRefresh(RefreshCode::ChannelPage, ch, 0);
}

FormChTool::FormChTool(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
{
    setupUi(this);
    // The style sheet draws the buttons; the form texts are only captions
    // for the designer.
    for (QPushButton *b : {btncenter, btndvd, btnmike, btnmusic, btnsub, btnsurround})
        b->setText(QString());
    btndvd->hide();
}

FormChTool::~FormChTool()
{
}

QPushButton *FormChTool::buttonForPage(int code) const
{
    for (const ChannelButton &c : channelButtons) {
        if (c.pageCode == code)
            return this->*c.button;
    }
    return nullptr;
}

void FormChTool::onRefresh(int cmd, int arg1, int)
{
    if (cmd != RefreshCode::ChannelPage)
        return;
    if (QPushButton *b = buttonForPage(arg1))
        b->setChecked(true);
}

void FormChTool::on_btnmike_clicked() { selectChannelPage(0); }
void FormChTool::on_btnmusic_clicked() { selectChannelPage(1); }
void FormChTool::on_btnsub_clicked() { selectChannelPage(2); }
void FormChTool::on_btncenter_clicked() { selectChannelPage(3); }
void FormChTool::on_btnsurround_clicked() { selectChannelPage(4); }
void FormChTool::on_btnmain_clicked() { selectChannelPage(5); }
void FormChTool::on_btndvd_clicked() { switchTheatreMode(); }
void FormChTool::on_btnmike_clicked(bool) {}
void FormChTool::on_btnmusic_clicked(bool) {}
void FormChTool::on_btndvd_clicked(bool) {}

void FormChTool::switchTheatreMode()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired()) {
        // The click already toggled the button; another flow holds the unit.
        btndvd->setChecked(!btndvd->isChecked());
        return;
    }
    btndvd->setEnabled(false);
    device()->setBusyLevel(100);
    const bool theatreOn = btndvd->isChecked();
    // The main button stays usable: the theatre page is its page.
    for (const ChannelButton &c : channelButtons) {
        if (c.pageCode != 5)
            (this->*c.button)->setEnabled(!theatreOn);
    }
    if (theatreOn) {
        device()->sendModeParam(0, 1);
        device()->broadcastRefresh(RefreshCode::PageGroup, 5, 0);
        device()->broadcastRefresh(RefreshCode::ChannelPage, 5, 0);
    } else {
        device()->sendModeParam(0, 0);
        for (const ChannelButton &c : channelButtons) {
            if (c.pageCode == 5 || !(this->*c.button)->isChecked())
                continue;
            selectChannelPage(c.pageCode);
            device()->broadcastRefresh(RefreshCode::ChannelPage, c.pageCode, 0);
            break;
        }
    }
    const bool online = device()->isOnline() > 0;
    if (online) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        for (int i = 0; i < theatreWaitSteps; ++i)
            delayMs(theatreWaitStepMs);
    }
    btndvd->setEnabled(true);
    if (online)
        QApplication::restoreOverrideCursor();
    device()->setBusyLevel(0);
}
