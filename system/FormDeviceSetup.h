#pragma once

#include <memory>
#include "DeviceSetupBlock.h"
#include "CDisplayListener.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QDoubleSpinBox;
class QSpinBox;
namespace Ui {
class FormDeviceSetup;
}

// The unit's setup page: volume maxima, music input and signal detection,
// PEQ gain maxima, program recall and power-on effect, and (out of view) the
// surround maximum, AGC, sing/dance volumes and operation mode. Holds its own
// copy of the setup block; edits go out one byte per tick, changed maxima are
// announced to the other pages, locked groups are covered and disabled, and
// a read of the unit's setup reloads the page. Carries the setup file too.
class FormDeviceSetup : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormDeviceSetup(QWidget *parent = nullptr);
    ~FormDeviceSetup() override;

    // The page's block. A caller that replaces it calls applySetupToWidgets().
    DeviceSetupBlock &setupBlock() { return m_block; }
    const DeviceSetupBlock &setupBlock() const { return m_block; }

    // Brings the block into range (storing the corrected bytes) and shows it.
    void applySetupToWidgets();

    // The setup file without its dialog. Failures show their warning box and
    // return false, leaving file and block as they were. A load that succeeds
    // announces the sing, dance and mode bytes as read, shows the block and
    // sends it to the unit.
    bool saveSetupFile(const QString &path);
    bool loadSetupFile(const QString &path);

    // The blocking program read the power-on recall ends with: the program
    // page's, wired at start-up; none until then.
    using ProgramReader = std::function<bool(int program)>;
    static void setProgramReader(ProgramReader reader);

    // Sends what the tick would send now: changed maxima and pending bytes.
    void sendChangedSetup();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

    void on_spinbox_music_max_valueChanged(double x);
    void on_spinbox_mike_max_valueChanged(double x);
    void on_spinbox_effect_max_valueChanged(double x);
    void on_spinbox_cent_max_valueChanged(double x);
    void on_spinbox_surround_max_valueChanged(int v);
    void on_spinbox_sub_max_valueChanged(double x);
    void on_comboBox_music_line_input_select_currentIndexChanged(int i);
    void on_comboBox_music_start_currentIndexChanged(int i);
    void on_comboBox_music_spdif_currentIndexChanged(int i);
    void on_spinbox_music_check_threshold_valueChanged(int v);
    void on_spinbox_music_check_time_valueChanged(int v);
    void on_spinbox_mike_check_threshold_valueChanged(int v);
    void on_spinbox_mike_check_time_valueChanged(int v);
    void on_spinbox_sub_sing_valueChanged(double x);
    void on_spinbox_sub_dance_valueChanged(double x);
    void on_comboBox_sub_mode_currentIndexChanged(int i);
    void on_comboBox_program_select_currentIndexChanged(int i);
    void on_comboBox_init_effect_currentIndexChanged(int i);
    void on_checkBox_auto_lock_clicked(bool checked);
    void on_checkBox_AGC_ONOFF_clicked();
    void on_spinbox_AGC_Attack_gain_valueChanged(int v);
    void on_spinbox_AGC_decay_gain_valueChanged(int v);
    void on_spinbox_AGC_bigsig_thre_valueChanged(int v);
    void on_spinbox_AGC_lowsig_thre_valueChanged(int v);
    void on_spinbox_AGC_nosig_thre_valueChanged(int v);
    void on_spinbox_AGC_attack_time_valueChanged(int v);
    void on_slider_agc_att_valueChanged(int v);
    void on_comboBox_att_currentIndexChanged(int i);
    void on_spinbox_AGC_decay_time_valueChanged(int v);
    void on_slider_agc_decay_valueChanged(int v);
    void on_comboBox_sub_vol_by_music_currentIndexChanged(int i);
    void on_spinbox_mike_peq_gain_valueChanged(double x);
    void on_spinbox_music_peq_gain_valueChanged(double x);
    void on_spinbox_music_init_valueChanged(int v);
    void on_spinbox_mike_init_valueChanged(int v);
    void on_spinbox_cent_init_valueChanged(int v);
    void on_spinbox_surround_init_valueChanged(int v);
    void on_spinbox_sub_init_valueChanged(int v);
    void on_spinbox_effect_init_valueChanged(int v);
    void on_btnread_clicked();
    void on_btnsave_clicked();
    void on_btnopen_clicked();
    void on_saveprog_clicked();
    void on_reloadprog_clicked();
    void on_btnclose_clicked();

private:
    // Stores one edited byte and marks it for the next tick.
    void store(int index, int value);
    // The edit of a control that has keyboard focus; others are the page's own.
    void edited(const QWidget *control, int index, int value);
    void levelEdited(const QDoubleSpinBox *box, int index, double x);
    void peqGainEdited(const QDoubleSpinBox *box, int index, double x);
    void showIndex(int index);
    void limitSingDance(double maxDb);
    void updateTexts();
    void applyStatus();
    void fillLevelList();
    bool readUnitBeforeSave();

    std::unique_ptr<Ui::FormDeviceSetup> m_ui;
    DeviceSetupBlock m_block;
    std::array<std::uint8_t, SetupIndex::PageCount> m_changeCount{};
    std::array<std::uint8_t, 8> m_lastBroadcast{};
    std::uint8_t m_language = 235;
};
