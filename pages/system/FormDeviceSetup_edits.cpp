// Edits on the setup page: each setup byte is one edited value shown by its
// controls; an edit stores the byte, to go out on the tick.
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include "EditedControls.h"
#include "PageRow.h"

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
constexpr Scale kPeqGain{0.1, -6.0};             // dB = b / 10 + 6
constexpr Scale kAgcThreshold{1.0, AgcThresholdOffset}; // dBu = b - 61

// The setup bytes, in index order, and the controls that show them; each
// starts as its control shows it (its first: box, list or check).
using U = Ui_Form;
constexpr PageRow kRows[] = {
    PageRow(SetupIndex::MusicMax).scaled(kM30).box(formPart<&U::spinbox_music_max>),
    PageRow(SetupIndex::MicMax).scaled(kM25).box(formPart<&U::spinbox_mike_max>),
    PageRow(SetupIndex::EffectMax).scaled(kM30).box(formPart<&U::spinbox_effect_max>),
    PageRow(SetupIndex::CentreMax).scaled(kM30).box(formPart<&U::spinbox_cent_max>),
    PageRow(SetupIndex::SurroundMax).box(formPart<&U::spinbox_surround_max>),
    PageRow(SetupIndex::SubMax).scaled(kM20).box(formPart<&U::spinbox_sub_max>),
    PageRow(SetupIndex::MusicInputLine).list(formPart<&U::comboBox_music_line_input_select>),
    PageRow(SetupIndex::MusicSwitchSpeed).list(formPart<&U::comboBox_music_start>),
    PageRow(SetupIndex::MusicInputSignal).list(formPart<&U::comboBox_music_spdif>),
    PageRow(SetupIndex::MusicDetectThreshold).box(formPart<&U::spinbox_music_check_threshold>),
    PageRow(SetupIndex::MusicDetectTime).box(formPart<&U::spinbox_music_check_time>),
    PageRow(SetupIndex::MicDetectThreshold).box(formPart<&U::spinbox_mike_check_threshold>),
    PageRow(SetupIndex::MicDetectTime).box(formPart<&U::spinbox_mike_check_time>),
    PageRow(SetupIndex::SingVolume).scaled(kM20).box(formPart<&U::spinbox_sub_sing>),
    PageRow(SetupIndex::DanceVolume).scaled(kM20).box(formPart<&U::spinbox_sub_dance>),
    PageRow(SetupIndex::OperationMode).list(formPart<&U::comboBox_sub_mode>),
    PageRow(SetupIndex::RecallSelection).list(formPart<&U::comboBox_program_select>),
    PageRow(SetupIndex::PowerOnEffect).list(formPart<&U::comboBox_init_effect>),
    PageRow(SetupIndex::AutoLock).check(formPart<&U::checkBox_auto_lock>),
    PageRow(SetupIndex::MusicAgcOn).check(formPart<&U::checkBox_AGC_ONOFF>),
    PageRow(SetupIndex::AgcBoostGain).box(formPart<&U::spinbox_AGC_Attack_gain>),
    PageRow(SetupIndex::AgcCutGain).box(formPart<&U::spinbox_AGC_decay_gain>),
    PageRow(SetupIndex::AgcLargeThreshold).scaled(kAgcThreshold).box(formPart<&U::spinbox_AGC_bigsig_thre>),
    PageRow(SetupIndex::AgcSmallThreshold).scaled(kAgcThreshold).box(formPart<&U::spinbox_AGC_lowsig_thre>),
    PageRow(SetupIndex::AgcNoSignalThreshold).scaled(kAgcThreshold).box(formPart<&U::spinbox_AGC_nosig_thre>),
    PageRow(SetupIndex::AgcDetectTime)
        .box(formPart<&U::spinbox_AGC_attack_time>)
        .slider(formPart<&U::slider_agc_att>),
    PageRow(SetupIndex::AgcRecoveryTime)
        .box(formPart<&U::spinbox_AGC_decay_time>)
        .slider(formPart<&U::slider_agc_decay>),
    PageRow(SetupIndex::SubFollowsMusic).list(formPart<&U::comboBox_sub_vol_by_music>),
    PageRow(SetupIndex::MicPeqGainMax).scaled(kPeqGain).box(formPart<&U::spinbox_mike_peq_gain>),
    PageRow(SetupIndex::MusicPeqGainMax).scaled(kPeqGain).box(formPart<&U::spinbox_music_peq_gain>),
};
static_assert(std::size(kRows) == SetupIndex::PageCount && PageRow::inIndexOrder(kRows),
              "every edited byte has its controls, in index order");

// The AGC detection time's three choices and the bytes they stand for.
constexpr int kAgcDetectBytes[] = {5, 9, 11};
constexpr int AgcDetectOther = 9;

// The step the row's first control shows now.
int shownStep(const PageRow &row, const void *form)
{
    const Scale &scale = row.scale();
    QAbstractSpinBox *box = row.boxIn(form);
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
        return scale.stepOf(d->value());
    if (auto *i = qobject_cast<QSpinBox *>(box))
        return scale.stepOf(i->value());
    if (QComboBox *list = row.listIn(form))
        return list->currentIndex();
    if (QAbstractButton *button = row.checkIn(form))
        return button->isChecked() ? 1 : 0;
    if (QAbstractSlider *slider = row.sliderIn(form))
        return slider->value();
    return 0;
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
    for (const PageRow &r : kRows) {
        const int index = r.index();
        // The bytes the block loads are put in from it; the others keep the
        // form's values.
        m_values[std::size_t(index)] = r.editedValue([this, index](int) {
            // The block holds what the unit is sent, whichever way it changed last.
            return device()->setSetupByte(index, m_block.at(index)) != 0;
        });
        EditedValue &value = m_values[std::size_t(index)];
        value.load(shownStep(r, m_ui.get()));
        EditedControls *controls = r.bind(value, m_ui.get(), *device(), this);
        controls->onEdited([this, index](int v) { edited(index, v); });
        m_controls[std::size_t(index)] = controls;
    }
    connect(m_ui->comboBox_att, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const int b = (i >= 0 && i < int(std::size(kAgcDetectBytes))) ? kAgcDetectBytes[i] : AgcDetectOther;
        if (!m_values[SetupIndex::AgcDetectTime].edit(b, *device()))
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
