// The sent parameters of the microphone effect page: edits and how they show.
#include "FormMikeEffect.h"
#include "FormMikeEffect_p.h"

#include "CMultSpinBox.h"

#include "ui_FormMikeEffect.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {
double shownValue(Shown shown, int v)
{
    switch (shown) {
    case Shown::Volume:
        return v * 0.5 - 30.5;
    case Shown::EchoTime:
        return v * 5 + 100;
    case Shown::PreDelay:
        return v * 10;
    case Shown::ReverbTime:
        return v / 10.0 + 0.5;
    default:
        return v;
    }
}

// The step a typed value stands for; the dB and second boxes convert in
// single precision and truncate, the millisecond boxes divide whole numbers.
int stepFromShown(Shown shown, double x)
{
    switch (shown) {
    case Shown::Volume:
        return std::max(0, int((float(x) + 30.5f) * 2.0f));
    case Shown::EchoTime:
        return std::max(0, (int(x) - 100) / 5);
    case Shown::PreDelay:
        return std::max(0, int(x) / 10);
    case Shown::ReverbTime:
        return std::max(0, int(float(x) * 10.0f - 5.0f));
    default:
        return std::max(0, int(x));
    }
}

constexpr int SecondTapDelayOffset = 3;
constexpr int SecondTapDepthOffset = 5;
constexpr int DepthTop = 100;
constexpr std::uint8_t ReverbTimeAfterTypeChange = 32;
} // namespace

// --- the sent parameters

void FormMikeEffect::sliderMoved(Param p, int value)
{
    const Controls &c = controls[p];
    if (!isEdit(c.slider))
        return;
    const EffectParam &e = effectParam(p);
    this->*e.value = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    if (c.intBox)
        c.intBox->setValue(int(shownValue(e.shown, value)));
    else
        c.doubleBox->setValue(shownValue(e.shown, value));
    ++(this->*e.count);
}

void FormMikeEffect::boxChanged(Param p, double value)
{
    const Controls &c = controls[p];
    if (!isEdit(c.intBox ? static_cast<QWidget *>(c.intBox) : c.doubleBox))
        return;
    const EffectParam &e = effectParam(p);
    this->*e.value = std::uint8_t(stepFromShown(e.shown, value));
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    c.slider->setValue(this->*e.value);
    if (e.snapBox && c.intBox)
        c.intBox->setValue(int(shownValue(e.shown, this->*e.value)));
    ++(this->*e.count);
}

void FormMikeEffect::phaseClicked(Param p, bool button180)
{
    const Controls &c = controls[p];
    QAbstractButton *button = button180 ? c.phase180 : c.phase0;
    if (!isEdit(button))
        return;
    const EffectParam &e = effectParam(p);
    // Either button of the pair names the phase by its own state.
    this->*e.value = button->isChecked() == button180 ? 1 : 0;
    ++(this->*e.count);
}

bool FormMikeEffect::choiceChanged(Param p, int index)
{
    if (!isEdit(controls[p].chooser))
        return false;
    const EffectParam &e = effectParam(p);
    this->*e.value = std::uint8_t(index);
    ++(this->*e.count);
    return true;
}

void FormMikeEffect::on_sld_direct_gain_valueChanged(int value) { sliderMoved(DirectGain, value); }
void FormMikeEffect::on_spinBox_direct_gain_valueChanged(int value) { boxChanged(DirectGain, value); }
void FormMikeEffect::on_btn_direct_phase_180_clicked(bool) { phaseClicked(DirectPhase, true); }
void FormMikeEffect::on_btn_direct_phase_0_clicked(bool) { phaseClicked(DirectPhase, false); }
void FormMikeEffect::on_sldr_echo_vol_valueChanged(int value) { sliderMoved(EchoVol, value); }
void FormMikeEffect::on_spinBox_echo_vol_valueChanged(double value) { boxChanged(EchoVol, value); }
void FormMikeEffect::on_sld_echo_delay_valueChanged(int value) { sliderMoved(EchoDelay, value); }
void FormMikeEffect::on_spinBox_echo_delay_valueChanged(int value) { boxChanged(EchoDelay, value); }
void FormMikeEffect::on_sldr_echo_depth_valueChanged(int value) { sliderMoved(EchoDepth, value); }
void FormMikeEffect::on_spinBox_echo_depth_valueChanged(int value) { boxChanged(EchoDepth, value); }
void FormMikeEffect::on_btn_echo_phase_180_clicked(bool) { phaseClicked(EchoPhase, true); }
void FormMikeEffect::on_btn_echo_phase_0_clicked(bool) { phaseClicked(EchoPhase, false); }
void FormMikeEffect::on_comboBox_echo_to_rev_currentIndexChanged(int index) { choiceChanged(EchoToReverb, index); }
void FormMikeEffect::on_sld_echo_delay_2_valueChanged(int value) { sliderMoved(Echo2Delay, value); }
void FormMikeEffect::on_spinBox_echo_delay_2_valueChanged(int value) { boxChanged(Echo2Delay, value); }
void FormMikeEffect::on_sldr_echo_depth_2_valueChanged(int value) { sliderMoved(Echo2Depth, value); }
void FormMikeEffect::on_spinBox_echo_depth_2_valueChanged(int value) { boxChanged(Echo2Depth, value); }
void FormMikeEffect::on_sldr_rev_vol_valueChanged(int value) { sliderMoved(ReverbVol, value); }
void FormMikeEffect::on_spinBox_rev_vol_valueChanged(double value) { boxChanged(ReverbVol, value); }
void FormMikeEffect::on_btn_rev_phase_180_clicked(bool) { phaseClicked(ReverbPhase, true); }
void FormMikeEffect::on_btn_rev_phase_0_clicked(bool) { phaseClicked(ReverbPhase, false); }
void FormMikeEffect::on_sldr_rev_predelay_valueChanged(int value) { sliderMoved(ReverbPreDelay, value); }
void FormMikeEffect::on_spinBox_rev_predelay_valueChanged(int value) { boxChanged(ReverbPreDelay, value); }
void FormMikeEffect::on_sldr_rev_delay_valueChanged(int value) { sliderMoved(ReverbTime, value); }
void FormMikeEffect::on_SpinBox_rev_delay_valueChanged(double value) { boxChanged(ReverbTime, value); }
void FormMikeEffect::on_comboBox_Direct_marcodelay_currentIndexChanged(int index)
{
    choiceChanged(DirectMicroDelay, index);
}

void FormMikeEffect::on_comboBox_echo_type_currentIndexChanged(int index)
{
    if (!choiceChanged(EchoType, index) || index != EchoTypeDouble)
        return;
    // The second tap starts just before the first; only the type is sent, the
    // tap goes out when the user next edits it.
    echo2Delay = std::uint8_t(echoDelay < SecondTapDelayOffset ? 0 : echoDelay - SecondTapDelayOffset);
    echo2Depth = std::uint8_t(std::min(echoDepth + SecondTapDepthOffset, DepthTop));
    showParam(Echo2Delay);
    showParam(Echo2Depth);
}

void FormMikeEffect::on_comboBox_rev_type_currentIndexChanged(int index)
{
    if (!choiceChanged(ReverbType, index))
        return;
    // A new type starts from its own pre-delay and time; only the type is sent.
    reverbPreDelay = 0;
    reverbTime = ReverbTimeAfterTypeChange;
    showParam(ReverbPreDelay);
    showParam(ReverbTime);
}

void FormMikeEffect::showParam(Param p)
{
    const EffectParam &e = effectParam(p);
    const Controls &c = controls[p];
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    std::uint8_t &value = this->*e.value;
    switch (e.shown) {
    case Shown::Phase:
        c.phase180->setChecked(value == 1);
        c.phase0->setChecked(value != 1);
        break;
    case Shown::Choice:
        if (e.clampList && value > c.chooser->count() - 1)
            value = std::uint8_t(c.chooser->count() - 1);
        c.chooser->setCurrentIndex(value);
        break;
    default:
        c.slider->setValue(value);
        if (c.intBox)
            c.intBox->setValue(int(shownValue(e.shown, value)));
        else
            c.doubleBox->setValue(shownValue(e.shown, value));
        break;
    }
}

void FormMikeEffect::applyEffectToWidgets()
{
    for (int p = 0; p < ParamCount; ++p)
        showParam(Param(p));
}
