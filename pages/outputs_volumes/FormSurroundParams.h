#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownView.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace Ui {
class FormSurroundParams;
}

// What the unit mixes into its surround output: level, mute, phase and
// left/right ratio of the microphone's direct sound, echo and reverb and of
// the music, the surround mode and, in mode A, the two spatial amounts. The
// values live in the page only and go to the unit on the tick.
class FormSurroundParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    // The stored values, in order.
    enum Value {
        DirectLevel, DirectMute, DirectRatio, DirectPhase,
        EchoLevel, EchoMute, EchoRatio, EchoPhase,
        ReverbLevel, ReverbMute, ReverbRatio, ReverbPhase,
        MusicLevel, MusicMute, MusicRatio, MusicPhase,
        LeftSpatial, RightSpatial, SurroundMode,
        ValueCount
    };
    enum Source { Direct, Echo, Reverb, Music, SourceCount };

    explicit FormSurroundParams(QWidget *parent = nullptr);
    ~FormSurroundParams() override;

    void showValues();
    void updateTexts();
    int value(Value v) const { return v >= 0 && v < ValueCount ? m_value[v] : -1; }

private slots:
    void on_slider_direct_valueChanged(int value);
    void on_spinbox_direct_valueChanged(int value);
    void on_slider_direct_ratio_valueChanged(int value);
    void on_comboBox_direct_currentIndexChanged(int index);
    void on_radioButton_direct0_clicked();
    void on_radioButton_direct180_clicked();
    void on_btn_direct_clicked();
    void on_slider_echo_valueChanged(int value);
    void on_spinbox_echo_valueChanged(int value);
    void on_slider_echo_ratio_valueChanged(int value);
    void on_comboBox_echo_currentIndexChanged(int index);
    void on_radioButton_echo0_clicked();
    void on_radioButton_echo180_clicked();
    void on_btn_echo_clicked();
    void on_slider_reverb_valueChanged(int value);
    void on_spinbox_reverb_valueChanged(int value);
    void on_slider_reverb_ratio_valueChanged(int value);
    void on_comboBox_reverb_currentIndexChanged(int index);
    void on_radioButton_reverb0_clicked();
    void on_radioButton_reverb0_2_clicked();
    void on_btn_reverb_clicked();
    void on_slider_music_valueChanged(int value);
    void on_spinbox_music_valueChanged(int value);
    void on_slider_music_ratio_valueChanged(int value);
    void on_comboBox_music_currentIndexChanged(int index);
    void on_radioButton_music0_clicked();
    void on_radioButton_music180_clicked();
    void on_btn_music_clicked();
    void on_combobox_surround_mode_currentIndexChanged(int index);
    void on_spinbox_leftdelay_valueChanged(int value);
    void on_spinbox_rightdelay_valueChanged(int value);

    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    struct SourceInfo;
    static const SourceInfo &source(Source s);

    bool userEdit(QWidget *control) const;
    void raise(Value v);
    void levelSliderMoved(Source s, int value);
    void levelBoxChanged(Source s, int value);
    void ratioSliderMoved(Source s, int value);
    void ratioComboChanged(Source s, int index);
    void phaseClicked(Source s);
    void muteClicked(Source s);
    void spatialChanged(Value v, QWidget *box, int value);

    std::array<std::uint8_t, ValueCount> m_value{};
    std::array<std::uint8_t, ValueCount> m_count{};
    std::uint8_t m_languageMark = 37;
    std::unique_ptr<Ui::FormSurroundParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    // Set while the page itself puts values into its controls, so that a
    // focused control does not take them for the user's edit.
    bool m_settingControls = false;
};
