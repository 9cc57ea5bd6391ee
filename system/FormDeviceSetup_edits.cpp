// Edits on the setup page: each control stores its byte, to go out on the tick.
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include <algorithm>

namespace {
// The byte a half-dB control value stands for; every step maps back exactly.
int levelByte(double x, double offset)
{
    return int((x + offset) * 2.0);
}

// Worked in single precision, as the scale is defined; every 0.1 dB step maps back.
int peqGainByte(double x)
{
    const float tenths = float(x) * 10.0f;
    return int(tenths - 60.0f);
}

// The AGC detection time's three choices and the bytes they stand for.
constexpr int kAgcDetectBytes[] = {5, 9, 11};
constexpr int AgcDetectOther = 9;
} // namespace

// --- edits -------------------------------------------------------------------

void FormDeviceSetup::store(int index, int value)
{
    if (index < 0 || index >= SetupIndex::PageCount)
        return;
    m_block.set(index, std::clamp(value, 0, 255));
    ++m_changeCount[std::size_t(index)];
}

void FormDeviceSetup::edited(const QWidget *control, int index, int value)
{
    if (control->hasFocus())
        store(index, value);
}

void FormDeviceSetup::levelEdited(const QDoubleSpinBox *box, int index, double x)
{
    for (const LevelControl &c : kLevels) {
        if (c.index == index)
            edited(box, index, levelByte(x, c.offset));
    }
}

void FormDeviceSetup::peqGainEdited(const QDoubleSpinBox *box, int index, double x)
{
    edited(box, index, peqGainByte(x));
}

void FormDeviceSetup::on_spinbox_music_max_valueChanged(double x)
{
    m_ui->spinbox_music_init->setMaximum(levelByte(x, M30));
    levelEdited(m_ui->spinbox_music_max, SetupIndex::MusicMax, x);
}

void FormDeviceSetup::on_spinbox_mike_max_valueChanged(double x)
{
    levelEdited(m_ui->spinbox_mike_max, SetupIndex::MicMax, x);
}

void FormDeviceSetup::on_spinbox_effect_max_valueChanged(double x)
{
    levelEdited(m_ui->spinbox_effect_max, SetupIndex::EffectMax, x);
}

void FormDeviceSetup::on_spinbox_cent_max_valueChanged(double x)
{
    levelEdited(m_ui->spinbox_cent_max, SetupIndex::CentreMax, x);
}

void FormDeviceSetup::on_spinbox_surround_max_valueChanged(int v)
{
    m_ui->spinbox_surround_init->setMaximum(v);
    edited(m_ui->spinbox_surround_max, SetupIndex::SurroundMax, v);
}

void FormDeviceSetup::on_spinbox_sub_max_valueChanged(double x)
{
    levelEdited(m_ui->spinbox_sub_max, SetupIndex::SubMax, x);
}

void FormDeviceSetup::on_comboBox_music_line_input_select_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_music_line_input_select, SetupIndex::MusicInputLine, i);
}

void FormDeviceSetup::on_comboBox_music_start_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_music_start, SetupIndex::MusicSwitchSpeed, i);
}

void FormDeviceSetup::on_comboBox_music_spdif_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_music_spdif, SetupIndex::MusicInputSignal, i);
}

void FormDeviceSetup::on_spinbox_music_check_threshold_valueChanged(int v)
{
    edited(m_ui->spinbox_music_check_threshold, SetupIndex::MusicDetectThreshold, v);
}

void FormDeviceSetup::on_spinbox_music_check_time_valueChanged(int v)
{
    edited(m_ui->spinbox_music_check_time, SetupIndex::MusicDetectTime, v);
}

void FormDeviceSetup::on_spinbox_mike_check_threshold_valueChanged(int v)
{
    edited(m_ui->spinbox_mike_check_threshold, SetupIndex::MicDetectThreshold, v);
}

void FormDeviceSetup::on_spinbox_mike_check_time_valueChanged(int v)
{
    edited(m_ui->spinbox_mike_check_time, SetupIndex::MicDetectTime, v);
}

void FormDeviceSetup::on_spinbox_sub_sing_valueChanged(double x)
{
    levelEdited(m_ui->spinbox_sub_sing, SetupIndex::SingVolume, x);
}

void FormDeviceSetup::on_spinbox_sub_dance_valueChanged(double x)
{
    levelEdited(m_ui->spinbox_sub_dance, SetupIndex::DanceVolume, x);
}

void FormDeviceSetup::on_comboBox_sub_mode_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_sub_mode, SetupIndex::OperationMode, i);
}

void FormDeviceSetup::on_comboBox_program_select_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_program_select, SetupIndex::RecallSelection, i);
}

void FormDeviceSetup::on_comboBox_init_effect_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_init_effect, SetupIndex::PowerOnEffect, i);
}

void FormDeviceSetup::on_checkBox_auto_lock_clicked(bool checked)
{
    store(SetupIndex::AutoLock, checked ? 1 : 0);
}

void FormDeviceSetup::on_checkBox_AGC_ONOFF_clicked()
{
    edited(m_ui->checkBox_AGC_ONOFF, SetupIndex::MusicAgcOn, m_ui->checkBox_AGC_ONOFF->isChecked() ? 1 : 0);
}

void FormDeviceSetup::on_spinbox_AGC_Attack_gain_valueChanged(int v)
{
    edited(m_ui->spinbox_AGC_Attack_gain, SetupIndex::AgcBoostGain, v);
}

void FormDeviceSetup::on_spinbox_AGC_decay_gain_valueChanged(int v)
{
    edited(m_ui->spinbox_AGC_decay_gain, SetupIndex::AgcCutGain, v);
}

// The three AGC thresholds keep no-signal < small-signal < large-signal.
void FormDeviceSetup::on_spinbox_AGC_bigsig_thre_valueChanged(int v)
{
    if (!m_ui->spinbox_AGC_bigsig_thre->hasFocus())
        return;
    m_ui->spinbox_AGC_lowsig_thre->setMaximum(v - 1);
    store(SetupIndex::AgcLargeThreshold, v + AgcThresholdOffset);
}

void FormDeviceSetup::on_spinbox_AGC_lowsig_thre_valueChanged(int v)
{
    if (!m_ui->spinbox_AGC_lowsig_thre->hasFocus())
        return;
    m_ui->spinbox_AGC_bigsig_thre->setMinimum(v + 1);
    m_ui->spinbox_AGC_nosig_thre->setMaximum(v - 1);
    store(SetupIndex::AgcSmallThreshold, v + AgcThresholdOffset);
}

void FormDeviceSetup::on_spinbox_AGC_nosig_thre_valueChanged(int v)
{
    if (!m_ui->spinbox_AGC_nosig_thre->hasFocus())
        return;
    m_ui->spinbox_AGC_lowsig_thre->setMinimum(v + 1);
    store(SetupIndex::AgcNoSignalThreshold, v + AgcThresholdOffset);
}

void FormDeviceSetup::on_spinbox_AGC_attack_time_valueChanged(int v)
{
    edited(m_ui->spinbox_AGC_attack_time, SetupIndex::AgcDetectTime, v);
}

void FormDeviceSetup::on_slider_agc_att_valueChanged(int v)
{
    edited(m_ui->slider_agc_att, SetupIndex::AgcDetectTime, v);
}

void FormDeviceSetup::on_comboBox_att_currentIndexChanged(int i)
{
    const int b = (i >= 0 && i < int(std::size(kAgcDetectBytes))) ? kAgcDetectBytes[i] : AgcDetectOther;
    edited(m_ui->comboBox_att, SetupIndex::AgcDetectTime, b);
}

void FormDeviceSetup::on_spinbox_AGC_decay_time_valueChanged(int v)
{
    edited(m_ui->spinbox_AGC_decay_time, SetupIndex::AgcRecoveryTime, v);
}

void FormDeviceSetup::on_slider_agc_decay_valueChanged(int v)
{
    edited(m_ui->slider_agc_decay, SetupIndex::AgcRecoveryTime, v);
}

void FormDeviceSetup::on_comboBox_sub_vol_by_music_currentIndexChanged(int i)
{
    edited(m_ui->comboBox_sub_vol_by_music, SetupIndex::SubFollowsMusic, i);
}

void FormDeviceSetup::on_spinbox_mike_peq_gain_valueChanged(double x)
{
    peqGainEdited(m_ui->spinbox_mike_peq_gain, SetupIndex::MicPeqGainMax, x);
}

void FormDeviceSetup::on_spinbox_music_peq_gain_valueChanged(double x)
{
    peqGainEdited(m_ui->spinbox_music_peq_gain, SetupIndex::MusicPeqGainMax, x);
}

// The initial volumes are shown only; the unit keeps no byte for them.
void FormDeviceSetup::on_spinbox_music_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_mike_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_cent_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_surround_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_sub_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_effect_init_valueChanged(int) {}
