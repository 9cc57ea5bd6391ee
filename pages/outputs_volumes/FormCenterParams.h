#pragma once

#include <memory>
#include "DeviceSetupBlock.h"
#include "CDisplayListener.h"
#include "ShownView.h"
#include "ProgramImageLayout.h"
#include "EditedValue.h"
#include "PageRow.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace Ui {
class FormCenterParams;
}
class EditedControls;

// The centre output's page: its output level, the microphone's direct sound,
// the effect and the music fed to the centre, and the music delay. Edits are
// kept as pending values and sent on the 50 ms tick; the four levels are
// mirrored into the live program image, into the set in force.
class FormCenterParams : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    // The page's values, each sent with its own id.
    enum Value : int { Output, Direct, Effect, Music, Delay, ValueCount };

    explicit FormCenterParams(QWidget *parent);
    ~FormCenterParams() override;

    int value(Value v) const { return v >= 0 && v < ValueCount ? m_values[v].value() : 0; }

public slots:
    // The sing/dance mode changed: reload the levels of the set now in force.
    void changedance();
    void onTimeOut() override;
    void TimeOutSlot();

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

    void on_THR_param_destroyed();
    void on_THR_vol_destroyed();

private:
    // What the page shows of the model: see ShownView.
    void showState();
    using ProgramSet = ProgramImageLayout::ProgramSet;

    void showValues();
    void loadLevels();
    void applyCovers(bool withParam2);
    bool send(const PageRow &row, int value); // false: the full queue refused it
    ProgramSet currentSet() const;

    std::unique_ptr<Ui::FormCenterParams> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    std::array<EditedValue, ValueCount> m_values{};
    std::array<EditedControls *, ValueCount> m_controls{};
    // The set in force when each value was last edited or loaded.
    std::array<ProgramSet, ValueCount> m_madeIn{};
    DeviceSetupBlock m_setup; // the first 30 bytes copied from the model
};
