#include "FormCenterVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormCenterVol.h"

FormCenterVol::FormCenterVol(QWidget *parent)
    : CGainStripPage(parent)
    , ui(new Ui::FormCenterVol)
{
    ui->setupUi(this);
    // Never shown in this version; it still follows the maxima and ticks.
    hide();
    setStrips({
            {ui->label_2, "中置音量", "Center Vol", ui->slider_gain, ui->spinbox_gain, ui->btn_mute, 9, 10,
             SetupLimit::SubMax, 10},
        },
        &IDEVICE::sendCenterParam, {9, 10}, 235);
}

FormCenterVol::~FormCenterVol()
{
    delete ui;
}

void FormCenterVol::on_slider_gain_valueChanged(int value) { knobMoved(Centre, value); }
void FormCenterVol::on_spinbox_gain_valueChanged(int value) { spinBoxChanged(Centre, value); }
void FormCenterVol::on_btn_mute_clicked() { muteClicked(Centre); }
void FormCenterVol::on_btn_mute_clicked(bool) { muteClicked(Centre); }
