// Edits on the sub parameter page: each control stores its value and raises
// its count, to go out on the tick.
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include <QScopedValueRollback>

#include <algorithm>

// --- edits --------------------------------------------------------------------

void FormSubParams::sliderMoved(Value v, int value)
{
    const LevelRow *r = row(v);
    if (m_settingControls || !((*m_ui).*r->slider)->hasFocus())
        return;
    m_values[v] = std::uint8_t(std::clamp(value, 0, r->scale.top));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*r->spinBox)->setValue(r->scale.shown(m_values[v]));
    }
    if (v == CompressorThreshold)
        showCurve();
    raise(v);
}

void FormSubParams::spinBoxChanged(Value v, double value)
{
    const LevelRow *r = row(v);
    QDoubleSpinBox *box = (*m_ui).*r->spinBox;
    if (m_settingControls || !box->hasFocus())
        return;
    m_values[v] = std::uint8_t(r->scale.stepOf(value));
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    ((*m_ui).*r->slider)->setValue(m_values[v]);
    // Back to the stepped value; only when it differs, since setting the box
    // rewrites the text under the user's cursor.
    const double stepped = r->scale.shown(m_values[v]);
    if (box->value() != stepped)
        box->setValue(stepped);
    if (v == CompressorThreshold)
        showCurve();
    raise(v);
}

void FormSubParams::setupSpinBoxChanged(Value v, double value)
{
    QDoubleSpinBox *box = v == SingVolume ? m_ui->spinbox_sub_sing : m_ui->spinbox_sub_dance;
    if (m_settingControls || !box->hasFocus())
        return;
    m_values[v] = std::uint8_t(kSubLevel.stepOf(value));
    raise(v);
}

void FormSubParams::on_sldr_outputgain_valueChanged(int value) { sliderMoved(Output, value); }
void FormSubParams::on_spinBox_outputgain_valueChanged(double value) { spinBoxChanged(Output, value); }
void FormSubParams::on_sldr_directgain_valueChanged(int value) { sliderMoved(Direct, value); }
void FormSubParams::on_spinBox_direct_gain_valueChanged(double value) { spinBoxChanged(Direct, value); }
void FormSubParams::on_sldr_musicgain_valueChanged(int value) { sliderMoved(Music, value); }
void FormSubParams::on_spinBox_music_gain_valueChanged(double value) { spinBoxChanged(Music, value); }
void FormSubParams::on_sldr_delay_valueChanged(int value) { sliderMoved(Delay, value); }
void FormSubParams::on_spinBox_delay_valueChanged(double value) { spinBoxChanged(Delay, value); }
void FormSubParams::on_slider_comp_threshold_valueChanged(int value) { sliderMoved(CompressorThreshold, value); }
void FormSubParams::on_spinbox_comp_threshold_valueChanged(double value)
{
    spinBoxChanged(CompressorThreshold, value);
}
void FormSubParams::on_spinbox_sub_sing_valueChanged(double value) { setupSpinBoxChanged(SingVolume, value); }
void FormSubParams::on_spinbox_sub_dance_valueChanged(double value) { setupSpinBoxChanged(DanceVolume, value); }

void FormSubParams::on_btn_phase_0_clicked(bool)
{
    m_values[Phase] = m_ui->btn_phase_0->isChecked() ? 0 : 1;
    m_ui->btn_phase_180->setChecked(!m_ui->btn_phase_0->isChecked());
    raise(Phase);
}

void FormSubParams::on_btn_phase_180_clicked(bool)
{
    m_values[Phase] = m_ui->btn_phase_180->isChecked() ? 1 : 0;
    m_ui->btn_phase_0->setChecked(!m_ui->btn_phase_180->isChecked());
    raise(Phase);
}

void FormSubParams::on_btn_comp_on_clicked(bool)
{
    m_values[CompressorOn] = m_ui->btn_comp_on->isChecked() ? 1 : 0;
    raise(CompressorOn);
}

void FormSubParams::on_btn_comp_off_clicked(bool)
{
    m_values[CompressorOn] = m_ui->btn_comp_on->isChecked() ? 1 : 0;
    raise(CompressorOn);
}

void FormSubParams::on_slider_comp_ratio_valueChanged(int value)
{
    if (m_settingControls || !m_ui->slider_comp_ratio->hasFocus())
        return;
    m_values[CompressorRatio] = std::uint8_t(std::clamp(value, 0, kRatioTop));
    showRatio();
    showCurve();
    raise(CompressorRatio);
}

void FormSubParams::on_spinbox_comp_ratio_currentIndexChanged(int index)
{
    if (m_settingControls || !m_ui->spinbox_comp_ratio->hasFocus() || index < 0)
        return;
    m_values[CompressorRatio] = std::uint8_t(std::min(index, kRatioTop));
    showRatio();
    showCurve();
    raise(CompressorRatio);
}

void FormSubParams::on_comboBox_sub_mode_currentIndexChanged(int index)
{
    if (m_settingControls || !m_ui->comboBox_sub_mode->hasFocus() || index < 0)
        return;
    m_values[SubMode] = std::uint8_t(std::min(index, 1));
    raise(SubMode);
    m_values[Selection] = 1; // a mode change starts from dance, sent only with the next selection
}

void FormSubParams::on_pushButton_sing_clicked()
{
    m_values[Selection] = 0;
    raise(Selection);
}

void FormSubParams::on_pushButton_dance_clicked()
{
    m_values[Selection] = 1;
    raise(Selection);
}

void FormSubParams::on_THR_vol_destroyed() {}

