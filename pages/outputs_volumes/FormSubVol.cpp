#include "FormSubVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormSubVol.h"

FormSubVol::FormSubVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormSubVol>())
{
    m_ui->setupUi(this);
    setStrips({
            {m_ui->label3, "超低音音量", "Subwoofer Vol", m_ui->slider_gain, m_ui->spinbox_gain, m_ui->btn_mute, 8, 9,
             SetupLimit::SubMax, 30},
            {m_ui->label1, "麦克风音量", "Mike Vol", m_ui->slider_mike_gain, m_ui->spinbox_mike_gain, m_ui->btn_mike_mute, 0, 1,
             CGainStripPage::NoMaximum, 0},
            {m_ui->label2, "音乐音量", "Music Vol", m_ui->slider_music_gain, m_ui->spinbox_music_gain, m_ui->btn_music_mute, 2,
             3, CGainStripPage::NoMaximum, 0},
        },
        &IDEVICE::sendSubParam, {9, 8, 0, 1, 2, 3});
}

FormSubVol::~FormSubVol()
{
}
