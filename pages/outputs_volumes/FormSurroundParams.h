#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "EditedValue.h"
#include "ShownView.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace Ui {
class FormSurroundParams;
}
class EditedControls;

// What the unit mixes into its surround output: level, mute, phase and
// left/right ratio of the microphone's direct sound, echo and reverb and of
// the music, the surround mode and, in mode A, the two spatial amounts. The
// values live in the page only and go to the unit on the tick.
class FormSurroundParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    // The stored values.
    enum Value {
        DirectLevel, DirectMute, DirectRatio, DirectPhase,
        EchoLevel, EchoMute, EchoRatio, EchoPhase,
        ReverbLevel, ReverbMute, ReverbRatio, ReverbPhase,
        MusicLevel, MusicMute, MusicRatio, MusicPhase,
        LeftSpatial, RightSpatial, SurroundMode,
        ValueCount
    };

    explicit FormSurroundParams(QWidget *parent);
    ~FormSurroundParams() override;

    void showValues();
    void updateTexts();
    int value(Value v) const { return v >= 0 && v < ValueCount ? m_value[v].value() : -1; }

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // What the page shows of the model: see ShownView.
    void showState();
    void bind();

    std::array<EditedValue, ValueCount> m_value{};
    std::array<EditedControls *, ValueCount> m_controls{};
    ShownLanguage m_shownLanguage;
    std::unique_ptr<Ui::FormSurroundParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
};
