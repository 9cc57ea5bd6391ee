#include "FormCenterVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormCenterVol.h"

namespace {
using U = Ui::FormCenterVol;
using V = FormCenterVol;
constexpr PageRow::Sender kSend = &IDEVICE::sendCenterParam;

constexpr PageRow kRows[] = {
    V::gainRow(V::Centre, kSend, 9)
        .limitedBy(SetupLimit::SubMax)
        .slider(formPart<&U::slider_gain>)
        .box(formPart<&U::spinbox_gain>)
        .text(formPart<&U::label_2>, "中置音量", "Center Vol"),
    V::muteRow(V::Centre, kSend, 10, formPart<&U::btn_mute>),
};
} // namespace

FormCenterVol::FormCenterVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormCenterVol>())
{
    m_ui->setupUi(this);
    // Never shown in this version; it still follows the maxima and ticks.
    hide();
    // Its mute button reaches the page by both of its click signals, so a
    // click goes out on two ticks.
    setStrips(kRows, m_ui.get(), {9, 10}, {10}, 2);
}

FormCenterVol::~FormCenterVol()
{
}
