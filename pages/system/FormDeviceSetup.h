#pragma once

#include <memory>
#include "DeviceSetupBlock.h"
#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "EditedValue.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class EditedControls;
namespace Ui {
class FormDeviceSetup;
}

// The unit's setup page: volume maxima, music input and signal detection,
// PEQ gain maxima, program recall and power-on effect, and (out of view) the
// surround maximum, AGC, sing/dance volumes and operation mode. Holds its own
// copy of the setup block; edits go out one byte per tick, changed maxima are
// announced to the other pages, locked groups are covered and disabled, and
// a read of the unit's setup reloads the page. Carries the setup file too.
class FormDeviceSetup : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormDeviceSetup(QWidget *parent);
    ~FormDeviceSetup() override;

    // The page's block. A caller that replaces it calls applySetupToWidgets().
    DeviceSetupBlock &setupBlock() { return m_block; }
    const DeviceSetupBlock &setupBlock() const { return m_block; }

    // Brings the block into range (storing the corrected bytes) and shows it.
    void applySetupToWidgets();

    // The setup file without its dialog. Failures show their warning box and
    // return false, leaving file and block as they were. A load announces the
    // sing, dance and mode bytes as read, shows the block and sends it to the
    // unit; one the unit does not confirm puts the page back, reads the
    // unit's block and warns.
    bool saveSetupFile(const QString &path);
    bool loadSetupFile(const QString &path);

    // The blocking program read the power-on recall ends with: the program
    // page's, handed in by whoever builds the pages; none until then.
    using ProgramReader = std::function<bool(int program)>;
    void setProgramReader(ProgramReader reader);

    // Sends what the tick would send now: changed maxima and pending bytes.
    void sendChangedSetup();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

    void on_btnread_clicked();
    void on_btnsave_clicked();
    void on_btnopen_clicked();
    void on_saveprog_clicked();
    void on_reloadprog_clicked();
    void on_btnclose_clicked();

private:
    // Binds each setup byte's edited value to its controls.
    void bindEdits();
    // The user's edit of one byte: stored in the block, to go out on the tick.
    void edited(int index, int value);
    void followMaxima();
    // The sing and dance volumes stay within the sub maximum (a step).
    void limitSingDance(int subMax);
    void updateTexts();
    void applyStatus();
    void fillLevelList();
    bool readUnitBeforeSave();

    std::unique_ptr<Ui::FormDeviceSetup> m_ui;
    DeviceSetupBlock m_block;
    // One edited value per setup byte the page edits, by index.
    std::array<EditedValue, SetupIndex::PageCount> m_values{};
    std::array<EditedControls *, SetupIndex::PageCount> m_controls{};
    std::array<std::uint8_t, 8> m_lastBroadcast{};
    ShownLanguage m_shownLanguage;
    ProgramReader m_programReader;
};
