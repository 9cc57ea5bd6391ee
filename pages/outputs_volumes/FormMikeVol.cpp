#include "FormMikeVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormMikeVol.h"

FormMikeVol::FormMikeVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormMikeVol>())
{
    m_ui->setupUi(this);
    setStrips({
            {m_ui->label1, "话筒输入音量", "MIC Input Vol", m_ui->slider_input, m_ui->spinBox_input, m_ui->mute_input, 1, 0,
             SetupLimit::MicMax, 10},
            {m_ui->label2, "话筒效果音量", "MIC effect Vol", m_ui->slider_effect, m_ui->spinBox_effect, m_ui->mute_effect, 3, 2,
             SetupLimit::EffectMax, 10},
        },
        &IDEVICE::sendEffectParam, {0, 1, 2, 3});
}

FormMikeVol::~FormMikeVol()
{
}
