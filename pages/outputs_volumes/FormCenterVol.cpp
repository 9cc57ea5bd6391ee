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
    setStrips({
            {m_ui->label_2, "中置音量", "Center Vol", m_ui->slider_gain, m_ui->spinbox_gain, m_ui->btn_mute, 9, 10,
             SetupLimit::SubMax, 10},
        },
        &IDEVICE::sendCenterParam, {9, 10}, 235);
}

FormCenterVol::~FormCenterVol()
{
}

void FormCenterVol::on_slider_gain_valueChanged(int value) { knobMoved(Centre, value); }
void FormCenterVol::on_spinbox_gain_valueChanged(int value) { spinBoxChanged(Centre, value); }
void FormCenterVol::on_btn_mute_clicked() { muteClicked(Centre); }
void FormCenterVol::on_btn_mute_clicked(bool) { muteClicked(Centre); }
