#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownView.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class QAbstractButton;
namespace Ui {
class FormMainParams;
}

// The music input's page: pitch shift, noise gate and EQ optimisation go to
// the unit on the 50 ms tick; the compressor, balance and enhancer beside
// them are kept in the page only.
class FormMainParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormMainParams(QWidget *parent = nullptr);
    ~FormMainParams() override;

    std::uint8_t pitchStep() const { return pitch; }
    std::uint8_t noiseGateIndex() const { return noiseGate; }
    std::uint8_t optimiseIndex() const { return optimise; }
    std::uint8_t compressorThreshold() const { return compThreshold; }
    std::uint8_t compressorRatio() const { return compRatio; }
    std::uint8_t balanceIndex() const { return balance; }

public slots:
    void on_combobox_noisegate_currentIndexChanged(int index);
    void on_comboBox_optimize_currentIndexChanged(int index);
    void on_comboBox_balance_currentIndexChanged(int index);
    void on_sldr_balancd_valueChanged(int value);
    void on_combobox_enhance_currentIndexChanged(int index);
    void on_radio_comp_on_clicked(bool checked);
    void on_radio_comp_off_clicked(bool checked);
    void on_slider_comp_threshold1_valueChanged(int value);
    void on_spinbox_comp_threshold_valueChanged(double value);
    void on_slider_comp_ratio1_valueChanged(int value);
    void on_spinbox_comp_ratio1_currentIndexChanged(int index);
    void TimeOutSlot();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    struct SentParam;
    static const QList<SentParam> &sentParams();

    void pitchButtonClicked();
    // True when a slot of `control` should take its value as the user's edit.
    bool isEdit(const QWidget *control) const;
    void setCurveThreshold();
    void setCurveRatio();
    void updateTexts();
    void applyMainToWidgets();
    void applyLocks();

    std::unique_ptr<Ui::FormMainParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    QList<QAbstractButton *> pitchButtons; // btnp1 .. btnp15

    std::uint8_t compOn = 0;
    std::uint8_t compThreshold = 20;
    std::uint8_t compRatio = 0;
    std::uint8_t balance = 20;
    std::uint8_t noiseGate = 0;
    std::uint8_t enhance = 0;
    std::uint8_t pitch = 7;
    std::uint8_t optimise = 0;
    std::uint8_t compOnCount = 0;
    std::uint8_t compThresholdCount = 0;
    std::uint8_t compRatioCount = 0;
    std::uint8_t balanceCount = 0;
    std::uint8_t noiseGateCount = 0;
    std::uint8_t enhanceCount = 0;
    std::uint8_t pitchCount = 0;
    std::uint8_t optimiseCount = 0;
    std::uint8_t textLanguage = 37;
    // Set while the page puts values into its own controls, so that a focused
    // control does not take them for the user's edit.
    bool m_settingControls = false;
};
