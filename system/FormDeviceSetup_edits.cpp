// Edits on the setup page: each setup byte is one edited value shown by its
// controls; an edit stores the byte, to go out on the tick.
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include "EditedControls.h"

#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <iterator>

namespace {
using Scale = EditScale;

// The half-dB levels: dB = b * 0.5 - offset.
constexpr Scale kM30{0.5, 30.5};
constexpr Scale kM25{0.5, 25.5};
constexpr Scale kM20{0.5, 20.5};
constexpr Scale kByte{};
constexpr Scale kPeqGain{0.1, -6.0};             // dB = b / 10 + 6
constexpr Scale kAgcThreshold{1.0, AgcThresholdOffset}; // dBu = b - 61

using Control = QWidget *(*)(Ui_Form &);

template <auto Member>
QWidget *control(Ui_Form &ui)
{
    return ui.*Member;
}

// One setup byte, in index order, and the controls that show it.
struct SetupRow
{
    int index;
    Scale scale;
    std::array<Control, 2> controls;
};

using U = Ui_Form;
const SetupRow kRows[] = {
    {SetupIndex::MusicMax, kM30, {control<&U::spinbox_music_max>}},
    {SetupIndex::MicMax, kM25, {control<&U::spinbox_mike_max>}},
    {SetupIndex::EffectMax, kM30, {control<&U::spinbox_effect_max>}},
    {SetupIndex::CentreMax, kM30, {control<&U::spinbox_cent_max>}},
    {SetupIndex::SurroundMax, kByte, {control<&U::spinbox_surround_max>}},
    {SetupIndex::SubMax, kM20, {control<&U::spinbox_sub_max>}},
    {SetupIndex::MusicInputLine, kByte, {control<&U::comboBox_music_line_input_select>}},
    {SetupIndex::MusicSwitchSpeed, kByte, {control<&U::comboBox_music_start>}},
    {SetupIndex::MusicInputSignal, kByte, {control<&U::comboBox_music_spdif>}},
    {SetupIndex::MusicDetectThreshold, kByte, {control<&U::spinbox_music_check_threshold>}},
    {SetupIndex::MusicDetectTime, kByte, {control<&U::spinbox_music_check_time>}},
    {SetupIndex::MicDetectThreshold, kByte, {control<&U::spinbox_mike_check_threshold>}},
    {SetupIndex::MicDetectTime, kByte, {control<&U::spinbox_mike_check_time>}},
    {SetupIndex::SingVolume, kM20, {control<&U::spinbox_sub_sing>}},
    {SetupIndex::DanceVolume, kM20, {control<&U::spinbox_sub_dance>}},
    {SetupIndex::OperationMode, kByte, {control<&U::comboBox_sub_mode>}},
    {SetupIndex::RecallSelection, kByte, {control<&U::comboBox_program_select>}},
    {SetupIndex::PowerOnEffect, kByte, {control<&U::comboBox_init_effect>}},
    {SetupIndex::AutoLock, kByte, {control<&U::checkBox_auto_lock>}},
    {SetupIndex::MusicAgcOn, kByte, {control<&U::checkBox_AGC_ONOFF>}},
    {SetupIndex::AgcBoostGain, kByte, {control<&U::spinbox_AGC_Attack_gain>}},
    {SetupIndex::AgcCutGain, kByte, {control<&U::spinbox_AGC_decay_gain>}},
    {SetupIndex::AgcLargeThreshold, kAgcThreshold, {control<&U::spinbox_AGC_bigsig_thre>}},
    {SetupIndex::AgcSmallThreshold, kAgcThreshold, {control<&U::spinbox_AGC_lowsig_thre>}},
    {SetupIndex::AgcNoSignalThreshold, kAgcThreshold, {control<&U::spinbox_AGC_nosig_thre>}},
    {SetupIndex::AgcDetectTime, kByte, {control<&U::spinbox_AGC_attack_time>, control<&U::slider_agc_att>}},
    {SetupIndex::AgcRecoveryTime, kByte, {control<&U::spinbox_AGC_decay_time>, control<&U::slider_agc_decay>}},
    {SetupIndex::SubFollowsMusic, kByte, {control<&U::comboBox_sub_vol_by_music>}},
    {SetupIndex::MicPeqGainMax, kPeqGain, {control<&U::spinbox_mike_peq_gain>}},
    {SetupIndex::MusicPeqGainMax, kPeqGain, {control<&U::spinbox_music_peq_gain>}},
};
static_assert(std::size(kRows) == SetupIndex::PageCount, "every edited byte has its controls");

// The AGC detection time's three choices and the bytes they stand for.
constexpr int kAgcDetectBytes[] = {5, 9, 11};
constexpr int AgcDetectOther = 9;

// The step a control shows now.
int shownStep(QWidget *w, const Scale &scale)
{
    if (auto *box = qobject_cast<QDoubleSpinBox *>(w))
        return scale.stepOf(box->value());
    if (auto *box = qobject_cast<QSpinBox *>(w))
        return scale.stepOf(box->value());
    if (auto *list = qobject_cast<QComboBox *>(w))
        return list->currentIndex();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->isChecked() ? 1 : 0;
    if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        return slider->value();
    return 0;
}

void bind(EditedControls &controls, QWidget *w)
{
    if (auto *box = qobject_cast<QDoubleSpinBox *>(w))
        controls.spinBox(box);
    else if (auto *box = qobject_cast<QSpinBox *>(w))
        controls.spinBox(box);
    else if (auto *list = qobject_cast<QComboBox *>(w))
        controls.list(list);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        controls.check(button);
    else if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        controls.slider(slider);
}

// A limit the page puts on another control: not the user's edit.
void setLimit(QSpinBox *box, void (QSpinBox::*set)(int), int limit)
{
    const QSignalBlocker blocker(box);
    (box->*set)(limit);
}
} // namespace

void FormDeviceSetup::bindEdits()
{
    for (const SetupRow &r : kRows) {
        const int index = r.index;
        // Each value starts as its control shows it. The bytes the block
        // loads are put in from it; the others keep the form's values.
        m_values[std::size_t(index)] = EditedValue(0, 255, [this, index](int) {
            // The block holds what the unit is sent, whichever way it changed last.
            return device()->setSetupByte(index, m_block.at(index)) != 0;
        });
        EditedValue &value = m_values[std::size_t(index)];
        value.load(shownStep(r.controls[0](*m_ui), r.scale));
        auto *controls = new EditedControls(value, *device(), this, r.scale);
        for (Control c : r.controls)
            if (c)
                bind(*controls, c(*m_ui));
        controls->onEdited([this, index](int v) { edited(index, v); });
        m_controls[std::size_t(index)] = controls;
    }
    connect(m_ui->comboBox_att, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const int b = (i >= 0 && i < int(std::size(kAgcDetectBytes))) ? kAgcDetectBytes[i] : AgcDetectOther;
        if (!m_values[SetupIndex::AgcDetectTime].edit(b))
            return;
        m_controls[SetupIndex::AgcDetectTime]->show();
        edited(SetupIndex::AgcDetectTime, b);
    });
}

void FormDeviceSetup::edited(int index, int value)
{
    m_block.set(index, value);
    const int shown = value - AgcThresholdOffset;
    switch (index) {
    case SetupIndex::MusicMax:
    case SetupIndex::SurroundMax:
        followMaxima();
        break;
    // The three AGC thresholds keep no-signal < small-signal < large-signal.
    case SetupIndex::AgcLargeThreshold:
        setLimit(m_ui->spinbox_AGC_lowsig_thre, &QSpinBox::setMaximum, shown - 1);
        break;
    case SetupIndex::AgcSmallThreshold:
        setLimit(m_ui->spinbox_AGC_bigsig_thre, &QSpinBox::setMinimum, shown + 1);
        setLimit(m_ui->spinbox_AGC_nosig_thre, &QSpinBox::setMaximum, shown - 1);
        break;
    case SetupIndex::AgcNoSignalThreshold:
        setLimit(m_ui->spinbox_AGC_lowsig_thre, &QSpinBox::setMinimum, shown + 1);
        break;
    case SetupIndex::AgcDetectTime: {
        // The list shows the time when it is one of its choices.
        const auto *choice = std::find(std::begin(kAgcDetectBytes), std::end(kAgcDetectBytes), value);
        if (choice != std::end(kAgcDetectBytes)) {
            const QSignalBlocker blocker(m_ui->comboBox_att);
            m_ui->comboBox_att->setCurrentIndex(int(choice - std::begin(kAgcDetectBytes)));
        }
        break;
    }
    default:
        break;
    }
}

// The initial volumes are shown only, within their maxima; the unit keeps no
// byte for them.
void FormDeviceSetup::followMaxima()
{
    m_ui->spinbox_music_init->setMaximum(m_values[SetupIndex::MusicMax].value());
    m_ui->spinbox_surround_init->setMaximum(m_values[SetupIndex::SurroundMax].value());
}

void FormDeviceSetup::limitSingDance(int subMax)
{
    for (int index : {int(SetupIndex::SingVolume), int(SetupIndex::DanceVolume)})
        m_controls[std::size_t(index)]->setMaximum(subMax);
}
