#include "FormCenterVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormCenterVol.h"

FormCenterVol::FormCenterVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormCenterVol>())
{
    m_ui->setupUi(this);
    // Never shown in this version; it still follows the maxima and ticks.
    hide();
    // Its mute button reaches the page by both of its click signals, so a
    // click goes out on two ticks.
    setStrips({
            {m_ui->label_2, "中置音量", "Center Vol", m_ui->slider_gain, m_ui->spinbox_gain, m_ui->btn_mute, 9, 10,
             SetupLimit::SubMax, 10, 2},
        },
        &IDEVICE::sendCenterParam, {9, 10});
}

FormCenterVol::~FormCenterVol()
{
}
