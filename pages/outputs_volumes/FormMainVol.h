#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "DeviceSetupBlock.h"
#include "EditedValue.h"

#include <QWidget>

#include <cstdint>

namespace Ui {
class FormMainVol;
}
class SetSwitch;

// The sing/dance mode strip: automatic or manual switching and, in manual
// mode, sing or dance. Tells the model at once and the unit (setup bytes 15
// and 14) on the 50 ms tick; every sing or dance click emits changedance() so
// that the pages with two value sets reload from the set now in force.
// The form also carries three volume groups that are never loaded or sent.
class FormMainVol : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormMainVol(QWidget *parent);
    ~FormMainVol() override;

    // Restores both modes from bytes 15 (manual) and 14 (dance) of a whole
    // setup block, as a loaded unit file carries them.
    void applySetupBlock(DeviceSetupBlock block);

    // Manual mode without touching the sing and dance buttons' states.
    void on_pushButtonman();

    int manualFlag() const { return m_setup.at(SetupIndex::ManualFlag); }
    int danceFlag() const { return m_setup.at(SetupIndex::DanceFlag); }

signals:
    void changedance();

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;
    void on_pushButtonauto_clicked();
    void on_pushButtonman_clicked();
    void on_pushButtonsing_clicked();
    void on_pushButtondance_clicked();

private:
    void tick();
    void loadModes();
    void showModes();
    void showAutomatic();
    void showSingDance();
    void singDanceClicked(bool dance);
    void setManual(bool manual);
    void applyTexts();
    void applyLocks();

    std::unique_ptr<Ui::FormMainVol> m_ui;
    // The window's: the switch this page makes.
    std::shared_ptr<SetSwitch> m_setSwitch;
    DeviceSetupBlock m_setup; // bytes 14 and 15 are the mode flags
    ShownLanguage m_shownLanguage;
    // The flags as the user last set them, sent on the tick: every click
    // counts, also one on the button already checked.
    EditedValue m_manual;
    EditedValue m_dance;
};
