#pragma once

#include <memory>
#include "DeviceSetupBlock.h"
#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "EditedValue.h"
#include "PageRow.h"
#include "ShownView.h"
#include "ProgramImageLayout.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace Ui {
class FormSubParams;
}
class EditedControls;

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

    explicit FormSubParams(QWidget *parent);
    ~FormSubParams() override;

    int value(Value v) const { return v >= 0 && v < ValueCount ? m_values[v].value() : 0; }

public slots:
    // The sing/dance mode changed: reload the levels of the set now in force.
    void changedance();

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

    void on_pushButton_sing_clicked();
    void on_pushButton_dance_clicked();
    void on_THR_vol_destroyed();

private:
    // What the page shows of the model: see ShownView.
    void showState();
    using ProgramSet = ProgramImageLayout::ProgramSet;
    // One row a value, in the order the tick sends them.
    static const std::array<PageRow, ValueCount> &rows();

    void bind();
    void edited(Value v);
    void showCurve();
    void showValues();
    void loadSetLevels(ProgramSet set);
    void applyCovers(bool withParam2);
    void applySingDanceButtons();
    void updateTexts();
    void takeCurveDrag();
    bool send(const PageRow &row, int value); // false: the full queue refused it
    void flushSetLevels();

    // The set in use: the levels are loaded from it and edits mirrored into it.
    ProgramSet setInUse() const;

    std::unique_ptr<Ui::FormSubParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    std::array<EditedValue, ValueCount> m_values{};
    // The controls of each value; none for the sing/dance selection, whose
    // buttons the tick draws.
    std::array<EditedControls *, ValueCount> m_controls{};
    // The set in force when each value was last edited or loaded.
    std::array<ProgramSet, ValueCount> m_madeIn{};
    DeviceSetupBlock m_setup; // the first 30 bytes copied from the model
    ShownLanguage m_shownLanguage;
};
