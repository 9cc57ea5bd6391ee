#pragma once

#include <memory>
#include "DeviceSetupBlock.h"
#include "CDisplayListener.h"
#include "ShownView.h"
#include "ProgramImageLayout.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace Ui {
class FormSubParams;
}

// The sub output's page: output level, the microphone's direct sound and the
// music fed to the sub, the music delay, the phase and the compressor, plus
// the sub's entries of the setup block (sing and dance volume, mode). Edits
// are kept as pending values and sent on the 50 ms tick; the set-bound
// levels are mirrored into the live program image, into the set in force.
class FormSubParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    // The page's values, in the form the image stores them and the unit receives them.
    enum Value : int {
        Output,
        Direct,
        Music,
        Delay,
        Phase,
        CompressorOn,
        CompressorThreshold,
        CompressorRatio,
        SingVolume,
        DanceVolume,
        SubMode,
        Selection, // 0 sing, 1 dance
        ValueCount
    };

    explicit FormSubParams(QWidget *parent = nullptr);
    ~FormSubParams() override;

    int value(Value v) const { return v >= 0 && v < ValueCount ? m_values[v] : 0; }

public slots:
    // The sing/dance mode changed: reload the levels of the set now in force.
    void changedance();

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

    void on_sldr_outputgain_valueChanged(int value);
    void on_spinBox_outputgain_valueChanged(double value);
    void on_sldr_directgain_valueChanged(int value);
    void on_spinBox_direct_gain_valueChanged(double value);
    void on_sldr_musicgain_valueChanged(int value);
    void on_spinBox_music_gain_valueChanged(double value);
    void on_sldr_delay_valueChanged(int value);
    void on_spinBox_delay_valueChanged(double value);
    void on_slider_comp_threshold_valueChanged(int value);
    void on_spinbox_comp_threshold_valueChanged(double value);
    void on_btn_phase_0_clicked(bool checked);
    void on_btn_phase_180_clicked(bool checked);
    void on_btn_comp_on_clicked(bool checked);
    void on_btn_comp_off_clicked(bool checked);
    void on_slider_comp_ratio_valueChanged(int value);
    void on_spinbox_comp_ratio_currentIndexChanged(int index);
    void on_spinbox_sub_sing_valueChanged(double value);
    void on_spinbox_sub_dance_valueChanged(double value);
    void on_comboBox_sub_mode_currentIndexChanged(int index);
    void on_pushButton_sing_clicked();
    void on_pushButton_dance_clicked();
    void on_THR_vol_destroyed();

private:
    // What the page shows of the model: see ShownView.
    void showState();
    using ProgramSet = ProgramImageLayout::ProgramSet;
    struct LevelRow;
    struct SendStep;
    static const LevelRow *row(Value v);
    static const std::vector<SendStep> &sendOrder();

    void raise(Value v);
    void sliderMoved(Value v, int value);
    void spinBoxChanged(Value v, double value);
    void setupSpinBoxChanged(Value v, double value);
    void showRow(Value v);
    void showRatio();
    void showPhase();
    void showValues();
    void showCurve();
    void loadSetLevels(ProgramSet set);
    void applyCovers(bool withParam2);
    void applySingDanceButtons();
    void updateTexts();
    void takeCurveDrag();
    bool send(const SendStep &step); // false: the full queue refused it
    void flushSetLevels();

    // The set the levels are loaded from, and the one edits are mirrored into.
    ProgramSet loadSet() const;
    ProgramSet mirrorSet() const;

    std::unique_ptr<Ui::FormSubParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    std::array<std::uint8_t, ValueCount> m_values{};
    std::array<std::uint8_t, ValueCount> m_counts{};
    // The set in force when each value was last edited or loaded.
    std::array<ProgramSet, ValueCount> m_madeIn{};
    DeviceSetupBlock m_setup; // the first 30 bytes copied from the model
    std::uint8_t m_language = 37; // never reported, so the first tick sets the texts
    // Set while the page itself puts values into its controls.
    bool m_settingControls = false;
};
