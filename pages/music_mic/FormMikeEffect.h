#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownView.h"

#include <QWidget>

#include <cstdint>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QTreeWidgetItem;
namespace Ui {
class FormMikeEffect;
}

// The microphone effect page: direct sound, echo with one or two taps and
// reverb. Sixteen parameters go to the unit on the 50 ms tick; the panels
// beside them (effect ratio, feedback, link mode and the parametric editor
// with its reverb presets) keep their values in the page.
class FormMikeEffect : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int ParamCount = 16;
    static constexpr int TreeBlocks = 3;     // direct, echo, reverb
    static constexpr int TreeBlockIds = 40;  // id of block b's top item is 40 b
    static constexpr int TreeBlockSize = 30; // entries kept per block
    static constexpr int ReverbTypes = 18;

    explicit FormMikeEffect(QWidget *parent = nullptr);
    ~FormMikeEffect() override;

    // The sent parameter with this effect id; -1 for an id the page does not send.
    int parameter(int id) const;
    // The parametric editor's stored value of an item id; -1 outside its blocks.
    int treeParameter(int id) const;
    std::uint8_t effectRatioIndex() const { return effectRatio; }

public slots:
    // Loads the preset of a reverb type into the parametric editor.
    void REVERB_PRESET(unsigned char type);

    void on_sld_direct_gain_valueChanged(int value);
    void on_spinBox_direct_gain_valueChanged(int value);
    void on_btn_direct_phase_180_clicked(bool checked);
    void on_btn_direct_phase_0_clicked(bool checked);
    void on_sldr_echo_vol_valueChanged(int value);
    void on_spinBox_echo_vol_valueChanged(double value);
    void on_sld_echo_delay_valueChanged(int value);
    void on_spinBox_echo_delay_valueChanged(int value);
    void on_sldr_echo_depth_valueChanged(int value);
    void on_spinBox_echo_depth_valueChanged(int value);
    void on_btn_echo_phase_180_clicked(bool checked);
    void on_btn_echo_phase_0_clicked(bool checked);
    void on_comboBox_echo_to_rev_currentIndexChanged(int index);
    void on_comboBox_echo_type_currentIndexChanged(int index);
    void on_sld_echo_delay_2_valueChanged(int value);
    void on_spinBox_echo_delay_2_valueChanged(int value);
    void on_sldr_echo_depth_2_valueChanged(int value);
    void on_spinBox_echo_depth_2_valueChanged(int value);
    void on_sldr_rev_vol_valueChanged(int value);
    void on_spinBox_rev_vol_valueChanged(double value);
    void on_btn_rev_phase_180_clicked(bool checked);
    void on_btn_rev_phase_0_clicked(bool checked);
    void on_sldr_rev_predelay_valueChanged(int value);
    void on_spinBox_rev_predelay_valueChanged(int value);
    void on_sldr_rev_delay_valueChanged(int value);
    void on_SpinBox_rev_delay_valueChanged(double value);
    void on_comboBox_rev_type_currentIndexChanged(int index);
    void on_comboBox_Direct_marcodelay_currentIndexChanged(int index);

    void on_comboBox_currentIndexChanged(int index);
    void on_horizontalSlider_valueChanged(int value);
    void on_Slider_echoreverbdepth_valueChanged(int value);
    void on_spinBox_echoreverbdepth_valueChanged(int value);
    void on_checkBox_FBC_SW_clicked();
    void on_comboBox_FBC_PREC_currentIndexChanged(int index);
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_3_clicked();
    void on_treeWidget_itemSelectionChanged();
    void on_spinbox_dis_valueChanged(int value);
    void on_slider_param_valueChanged(int value);
    void on_spinbox_dis_com_currentIndexChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    // The sixteen sent parameters, in the order the tick sends them.
    enum Param {
        DirectGain, DirectPhase, DirectMicroDelay, EchoVol, EchoPhase, EchoDelay, EchoDepth, Echo2Delay,
        Echo2Depth, EchoToReverb, EchoType, ReverbVol, ReverbPhase, ReverbPreDelay, ReverbTime, ReverbType
    };
    struct EffectParam;
    struct Controls {
        QAbstractSlider *slider = nullptr;
        QSpinBox *intBox = nullptr;
        QDoubleSpinBox *doubleBox = nullptr;
        QComboBox *chooser = nullptr;
        QAbstractButton *phase0 = nullptr;
        QAbstractButton *phase180 = nullptr;
    };
    static const EffectParam &effectParam(Param p);

    bool isEdit(const QWidget *control) const;
    void sliderMoved(Param p, int value);
    void boxChanged(Param p, double value);
    void phaseClicked(Param p, bool button180);
    bool choiceChanged(Param p, int index);
    void showParam(Param p);
    void applyEffectToWidgets();
    void updateEchoLabels();
    void applyLocks();

    int selectedParamId() const;
    QTreeWidgetItem *paramItem(int id) const;
    int paramValue(int id) const;
    void rebuildChooser(int id);
    void setParamItemText(int id, int value, const QString &text);
    void editTreeItem();
    std::uint8_t *treeEntry(int id);
    std::uint8_t *treeCounter(int id);

    std::uint8_t treeLanguage = 39;
    std::uint8_t directGain = 100;
    std::uint8_t directPhase = 0;
    std::uint8_t echoVol = 41;
    std::uint8_t echoPhase = 0;
    std::uint8_t echoDelay = 20;
    std::uint8_t echoDepth = 60;
    std::uint8_t echoToReverb = 0;
    std::uint8_t reverbVol = 41;
    std::uint8_t reverbPhase = 0;
    std::uint8_t reverbPreDelay = 0;
    std::uint8_t reverbTime = 32;
    std::uint8_t reverbType = 0;
    std::uint8_t echoType = 0;
    std::uint8_t directMicroDelay = 3;
    std::uint8_t echo2Delay = 20;
    std::uint8_t echo2Depth = 60;
    std::uint8_t directGainCount = 0;
    std::uint8_t directPhaseCount = 0;
    std::uint8_t echoVolCount = 0;
    std::uint8_t echoPhaseCount = 0;
    std::uint8_t echoDelayCount = 0;
    std::uint8_t echoDepthCount = 0;
    std::uint8_t echoToReverbCount = 0;
    std::uint8_t reverbVolCount = 0;
    std::uint8_t reverbPhaseCount = 0;
    std::uint8_t reverbPreDelayCount = 0;
    std::uint8_t reverbTimeCount = 0;
    std::uint8_t reverbTypeCount = 0;
    std::uint8_t echoTypeCount = 0;
    std::uint8_t directMicroDelayCount = 0;
    std::uint8_t echo2DelayCount = 0;
    std::uint8_t echo2DepthCount = 0;
    std::uint8_t effectRatio = 10;
    std::uint8_t fbcOn = 0;
    std::uint8_t fbcLevel = 0;
    std::uint8_t fbcMode = 0;
    std::uint8_t echoReverbDepth = 30;
    std::uint8_t treeValue[TreeBlocks][TreeBlockSize] = {};
    std::uint8_t treeCount[TreeBlocks][TreeBlockSize] = {};
    std::unique_ptr<Ui::FormMikeEffect> m_ui;
    ShownView m_view{this, [this] { showState(); }};

    Controls controls[ParamCount];
    // Set while the page puts values into its own controls, so that a focused
    // control does not take them for the user's edit.
    bool m_settingControls = false;
};
