#include "FormChTool.h"

#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "RefreshCode.h"
#include "delayMs.h"
#include "WindowContext.h"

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
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormChTool>())
    , m_retried(WindowContext::of(parent).sendLine())
{
    m_ui->setupUi(this);
    // The style sheet draws the buttons; the form texts are only captions
    // for the designer.
    for (QPushButton *b : {m_ui->btncenter, m_ui->btndvd, m_ui->btnmike, m_ui->btnmusic, m_ui->btnsub, m_ui->btnsurround})
        b->setText(QString());
    m_ui->btndvd->hide();
}

FormChTool::~FormChTool()
{
}

QPushButton *FormChTool::buttonForPage(int code) const
{
    for (const ChannelButton &c : channelButtons) {
        if (c.pageCode == code)
            return (*m_ui).*c.button;
    }
    return nullptr;
}

// One key: the latest switch supersedes a refused one.
void FormChTool::sendTheatreMode(int on)
{
    m_retried.send(0, [this, on] { return device()->sendModeParam(0, on) != 0; }, *device());
}

void FormChTool::onTimeOut()
{
    m_retried.tick(*device());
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
        m_ui->btndvd->setChecked(!m_ui->btndvd->isChecked());
        return;
    }
    m_ui->btndvd->setEnabled(false);
    device()->setBusyLevel(100);
    const bool theatreOn = m_ui->btndvd->isChecked();
    // The main button stays usable: the theatre page is its page.
    for (const ChannelButton &c : channelButtons) {
        if (c.pageCode != 5)
            ((*m_ui).*c.button)->setEnabled(!theatreOn);
    }
    if (theatreOn) {
        sendTheatreMode(1);
        device()->broadcastRefresh(RefreshCode::PageGroup, 5, 0);
        device()->broadcastRefresh(RefreshCode::ChannelPage, 5, 0);
    } else {
        sendTheatreMode(0);
        for (const ChannelButton &c : channelButtons) {
            if (c.pageCode == 5 || !((*m_ui).*c.button)->isChecked())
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
    m_ui->btndvd->setEnabled(true);
    if (online)
        QApplication::restoreOverrideCursor();
    device()->setBusyLevel(0);
}
