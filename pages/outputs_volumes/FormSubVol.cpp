#include "FormSubVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormSubVol.h"

FormSubVol::FormSubVol(QWidget *parent)
    : CGainStripPage(parent)
    , ui(new Ui::FormSubVol)
{
    ui->setupUi(this);
    setStrips({
            {ui->label3, "超低音音量", "Subwoofer Vol", ui->slider_gain, ui->spinbox_gain, ui->btn_mute, 8, 9,
             SetupLimit::SubMax, 30},
            {ui->label1, "麦克风音量", "Mike Vol", ui->slider_mike_gain, ui->spinbox_mike_gain, ui->btn_mike_mute, 0, 1,
             CGainStripPage::NoMaximum, 0},
            {ui->label2, "音乐音量", "Music Vol", ui->slider_music_gain, ui->spinbox_music_gain, ui->btn_music_mute, 2,
             3, CGainStripPage::NoMaximum, 0},
        },
        &IDEVICE::sendSubParam, {9, 8, 0, 1, 2, 3}, 39);
}

FormSubVol::~FormSubVol()
{
    delete ui;
}

void FormSubVol::on_slider_gain_valueChanged(int value) { knobMoved(Sub, value); }
void FormSubVol::on_spinbox_gain_valueChanged(int value) { spinBoxChanged(Sub, value); }
void FormSubVol::on_slider_mike_gain_valueChanged(int value) { knobMoved(Mike, value); }
void FormSubVol::on_spinbox_mike_gain_valueChanged(int value) { spinBoxChanged(Mike, value); }
void FormSubVol::on_slider_music_gain_valueChanged(int value) { knobMoved(Music, value); }
void FormSubVol::on_spinbox_music_gain_valueChanged(int value) { spinBoxChanged(Music, value); }
void FormSubVol::on_btn_mute_clicked(bool) { muteClicked(Sub); }
void FormSubVol::on_btn_mike_mute_clicked() { muteClicked(Mike); }
void FormSubVol::on_btn_music_mute_clicked() { muteClicked(Music); }
