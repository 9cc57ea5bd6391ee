#pragma once

#include <memory>
#include "CDisplayListener.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class MikeMultComp;
namespace Ui {
class FormMikeParams;
}

// The microphone input's page: noise gate, optimisation mode, enhancer and
// EQ optimisation go to the unit as single effect parameters on the 50 ms
// tick, the six-point compressor curve as one raw block.
class FormMikeParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int CurveBlockLong = 15;  // with the editor's spare byte
    static constexpr int CurveBlockShort = 14;

    explicit FormMikeParams(QWidget *parent = nullptr);
    ~FormMikeParams() override;

    MikeMultComp *curveEditor() const;
    std::uint8_t noiseGateIndex() const { return noiseGate; }
    std::uint8_t enhanceIndex() const { return enhance; }
    std::uint8_t optionIndex() const { return option; }
    std::uint8_t optimiseIndex() const { return optimise; }

public slots:
    void on_comboBox_noisegate_currentIndexChanged(int index);
    void on_comboBox_option_currentIndexChanged(int index);
    void on_comboBox_enhance_currentIndexChanged(int index);
    void on_comboBox_Optimize_currentIndexChanged(int index);
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_btn_reset_clicked();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    enum Param { NoiseGate, Option, Enhance, Optimise, ParamCount };
    struct SentParam;
    static const SentParam &sentParam(Param p);

    void choiceEdited(Param p, int index);
    void markFeedbackTab();
    void showPoints();
    void buildCurveBlock();
    void showMikeValues();
    void applyLocks();

    std::unique_ptr<Ui::FormMikeParams> m_ui;

    std::uint8_t curveOn = 1;
    std::uint8_t curveCount = 0;
    std::uint8_t noiseGate = 0;
    std::uint8_t enhance = 0;
    std::uint8_t option = 0;
    std::uint8_t optimise = 0;
    std::uint8_t noiseGateCount = 0;
    std::uint8_t enhanceCount = 0;
    std::uint8_t optionCount = 0;
    std::uint8_t optimiseCount = 0;
    std::uint8_t fbcTabTicks = 0;
    std::uint8_t curveBlock[20] = {};
    // Set while the page puts values into its own controls, so that a focused
    // control does not take them for the user's edit.
    bool m_settingControls = false;
};
