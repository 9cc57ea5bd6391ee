/*
 * Hands CGainStripPage a single strip, a gain and its mute, sent through the same call as the
 * values of FormSurroundParams, whose ids end at 18.
 */
#include "FormSurroundVol.h"

#include "IDEVICE.h"

#include "ui_FormSurroundVol.h"

namespace {
using U = Ui::FormSurroundVol;
using V = FormSurroundVol;
constexpr PageRow::Sender kSend = &IDEVICE::sendSurroundParam;

constexpr PageRow kRows[] = {
    V::gainRow(V::Surround, kSend, 19)
        .slider(formPart<&U::slider_gain>)
        .box(formPart<&U::spinbox_gain>)
        .text(formPart<&U::label>, "环绕声音量", "Surround Vol"),
    V::muteRow(V::Surround, kSend, 20, formPart<&U::btn_mute>),
};
} // namespace

FormSurroundVol::FormSurroundVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormSurroundVol>())
{
    m_ui->setupUi(this);
    // The ids here repeat those in kRows. The form must be set up first, as the rows refer to its
    // widgets.
    setStrips(kRows, m_ui.get(), {19, 20}, {30});
}

FormSurroundVol::~FormSurroundVol()
{
}
