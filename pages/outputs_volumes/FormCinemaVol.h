#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownView.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace Ui {
class FormCinemaVol;
}

// The cinema (main output) page: output, direct sound, effect and music
// volumes, left and right delays, music balance and the compressor. The
// volumes and the balance exist once per sing/dance set; the page works on
// the set in force and mirrors what it sends into the live program image.
class FormCinemaVol : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormCinemaVol(QWidget *parent = nullptr);
    ~FormCinemaVol() override;

public slots:
    // Reloads the volumes and the balance from the set now in force.
    void changedance();

private slots:
    void on_spinBox_music_delay_2_valueChanged(double value);
    void on_sldr_music_delay_2_valueChanged(int value);
    void on_sldr_balancd_valueChanged(int value);
    void on_comboBox_balance_currentIndexChanged(int index);
    void on_radio_comp_off_clicked(bool checked);
    void on_radio_comp_on_clicked(bool checked);
    void on_spinbox_comp_ratio1_currentIndexChanged(int index);
    void on_slider_comp_ratio1_valueChanged(int value);
    void on_spinbox_comp_threshold_valueChanged(double value);
    void on_slider_comp_threshold1_valueChanged(int value);
    void on_spinBox_music_delay_valueChanged(double value);
    void on_spinBox_music_valueChanged(double value);
    void on_sldr_music_valueChanged(int value);
    void on_spinBox_effect_valueChanged(double value);
    void on_sldr_effect_valueChanged(int value);
    void on_spinBox_direct_valueChanged(double value);
    void on_sldr_direct_valueChanged(int value);
    void on_spinBox_output_valueChanged(double value);
    void on_sldr_output_valueChanged(int value);
    void on_sldr_music_delay_valueChanged(int value);

    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    // In the order the tick sends them.
    enum Param {
        MusicVolume,
        DirectVolume,
        EffectVolume,
        OutputVolume,
        LeftDelay,
        RightDelay,
        Balance,
        CompressorOn,
        CompressorThreshold,
        CompressorRatio,
        ParamCount
    };
    struct ParamInfo;
    static const ParamInfo &info(Param p);

    bool userEdit(QWidget *control) const;
    void raise(Param p, int by = 1);
    // Sends p when its edit is due; false when nothing went (see DueEdit).
    bool sendDue(Param p, const std::function<bool()> &send);
    void sliderMoved(Param p, int value);
    void spinBoxChanged(Param p, double value);
    void setBalance(int balance);
    void setThreshold(int threshold);
    void setRatio(int ratio);

    void showValues();
    void showSetValues();
    void showParam(Param p);
    void showThreshold();
    void showRatio();
    void loadSet(bool dance);
    void mirror(Param p, bool dance);
    void settlePendingSetValues();
    void applyCovers(bool both);
    bool danceSetInForce() const;

    void pollCompressorDrag();

    std::array<std::uint8_t, ParamCount> m_value{};
    std::array<std::uint8_t, ParamCount> m_count{};
    // The setup record as of the last load; its dance flag picks the image set.
    std::array<std::uint8_t, 30> m_setup{};
    std::unique_ptr<Ui::FormCinemaVol> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    // Set while the page itself puts values into its controls, so that a
    // focused control does not take them for the user's edit.
    bool m_settingControls = false;
};
