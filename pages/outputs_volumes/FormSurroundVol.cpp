#include "FormSurroundVol.h"

#include "IDEVICE.h"

#include "ui_FormSurroundVol.h"

FormSurroundVol::FormSurroundVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormSurroundVol>())
{
    m_ui->setupUi(this);
    setStrips({
            {m_ui->label, "环绕声音量", "Surround Vol", m_ui->slider_gain, m_ui->spinbox_gain, m_ui->btn_mute, 19, 20,
             CGainStripPage::NoMaximum, 30},
        },
        &IDEVICE::sendSurroundParam, {19, 20});
}

FormSurroundVol::~FormSurroundVol()
{
}
