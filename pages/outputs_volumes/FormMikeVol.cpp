/*
 * Builds the microphone input and effect strips from one table of rows and hands it to
 * CGainStripPage, adding no behaviour of its own.
 */
#include "FormMikeVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormMikeVol.h"

namespace {
using U = Ui::FormMikeVol;
using V = FormMikeVol;
constexpr PageRow::Sender kSend = &IDEVICE::sendEffectParam;

// A gain row and its mute row share a strip index, and the mute's id is one below the gain's: 1
// and 0, then 3 and 2.
constexpr PageRow kRows[] = {
    V::gainRow(V::Input, kSend, 1)
        .limitedBy(SetupLimit::MicMax)
        .slider(formPart<&U::slider_input>)
        .box(formPart<&U::spinBox_input>)
        .text(formPart<&U::label1>, "话筒输入音量", "MIC Input Vol"),
    V::muteRow(V::Input, kSend, 0, formPart<&U::mute_input>),
    V::gainRow(V::Effect, kSend, 3)
        .limitedBy(SetupLimit::EffectMax)
        .slider(formPart<&U::slider_effect>)
        .box(formPart<&U::spinBox_effect>)
        .text(formPart<&U::label2>, "话筒效果音量", "MIC effect Vol"),
    V::muteRow(V::Effect, kSend, 2, formPart<&U::mute_effect>),
};
} // namespace

FormMikeVol::FormMikeVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormMikeVol>())
{
    // Must precede setStrips(), which is given the form whose controls the rows name.
    m_ui->setupUi(this);
    setStrips(kRows, m_ui.get(), {0, 1, 2, 3}, {10, 10});
}

FormMikeVol::~FormMikeVol()
{
}
