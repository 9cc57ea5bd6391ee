#include "FormSurroundVol.h"

#include "IDEVICE.h"

#include "ui_FormSurroundVol.h"

FormSurroundVol::FormSurroundVol(QWidget *parent)
    : CGainStripPage(parent)
    , ui(new Ui::FormSurroundVol)
{
    ui->setupUi(this);
    setStrips({
            {ui->label, "环绕声音量", "Surround Vol", ui->slider_gain, ui->spinbox_gain, ui->btn_mute, 19, 20,
             CGainStripPage::NoMaximum, 30},
        },
        &IDEVICE::sendSurroundParam, {19, 20}, 37);
}

FormSurroundVol::~FormSurroundVol()
{
    delete ui;
}

void FormSurroundVol::on_slider_gain_valueChanged(int value) { knobMoved(Surround, value); }
void FormSurroundVol::on_spinbox_gain_valueChanged(int value) { spinBoxChanged(Surround, value); }
void FormSurroundVol::on_btn_mute_clicked(bool) { muteClicked(Surround); }
