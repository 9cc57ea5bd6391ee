/*
 * Describes three gain strips, each a gain and a mute, as constant rows that tie a sub parameter
 * id to its widgets. The constructor builds the form and hands the rows to CGainStripPage, so the
 * page has no handlers of its own here.
 */
#include "FormSubVol.h"

#include "IDEVICE.h"
#include "DeviceSetupBlock.h"

#include "ui_FormSubVol.h"

namespace {
using U = Ui::FormSubVol;
using V = FormSubVol;
constexpr PageRow::Sender kSend = &IDEVICE::sendSubParam;

constexpr PageRow kRows[] = {
    V::gainRow(V::Sub, kSend, 8)
        .limitedBy(SetupLimit::SubMax)
        .slider(formPart<&U::slider_gain>)
        .box(formPart<&U::spinbox_gain>)
        .text(formPart<&U::label3>, "超低音音量", "Subwoofer Vol"),
    V::muteRow(V::Sub, kSend, 9, formPart<&U::btn_mute>),
    V::gainRow(V::Mike, kSend, 0)
        .slider(formPart<&U::slider_mike_gain>)
        .box(formPart<&U::spinbox_mike_gain>)
        .text(formPart<&U::label1>, "麦克风音量", "Mike Vol"),
    V::muteRow(V::Mike, kSend, 1, formPart<&U::btn_mike_mute>),
    V::gainRow(V::Music, kSend, 2)
        .slider(formPart<&U::slider_music_gain>)
        .box(formPart<&U::spinbox_music_gain>)
        .text(formPart<&U::label2>, "音乐音量", "Music Vol"),
    V::muteRow(V::Music, kSend, 3, formPart<&U::btn_music_mute>),
};
} // namespace

FormSubVol::FormSubVol(QWidget *parent)
    : CGainStripPage(parent)
    , m_ui(std::make_unique<Ui::FormSubVol>())
{
    m_ui->setupUi(this);
    // The first list repeats the ids of kRows, with 9 ahead of 8, so an id changed there must be
    // changed here too.
    setStrips(kRows, m_ui.get(), {9, 8, 0, 1, 2, 3}, {30, 0, 0});
}

FormSubVol::~FormSubVol()
{
}
