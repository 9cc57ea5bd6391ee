#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ProgramFileIo.h"

class FormMainVol;
class FormProg;
class QWidget;

// The whole-unit file (".adf"): the setup block, the infrared key table, the
// RS-232 command table (64 bytes each) and programs 1 to 45 (512 bytes each).
// Saving reads every program from the unit first; loading writes them, sends
// and shows the three tables and restores the sing/dance and automatic/manual
// modes through a main volume page of its own that is never shown.
class CWholeUnitFile
{
public:
    static constexpr int TableBytes = 64;
    static constexpr int SetupOffset = 0;
    static constexpr int IrOffset = 64;
    static constexpr int Rs232Offset = 128;
    static constexpr int ProgramsOffset = 192;
    static constexpr int Programs = 45;
    static constexpr int FileBytes = ProgramsOffset + Programs * 512; // 23,232

    explicit CWholeUnitFile(FormProg &page);
    ~CWholeUnitFile();
    CWholeUnitFile(const CWholeUnitFile &) = delete;
    CWholeUnitFile &operator=(const CWholeUnitFile &) = delete;

    // True when the file was written, or loaded into the unit, completely.
    bool save();
    bool load();

    FormMainVol *hiddenVolumePage() const { return m_hiddenVolumePage.get(); }

private:
    // Sends the setup block and the two tables, shows each the unit
    // confirmed, then the modes; the tables the unit did not confirm.
    std::vector<ProgramFileIo::UnitTable> sendTables();

    FormProg &m_page;
    std::array<std::uint8_t, TableBytes> adfSetupBlock{};
    std::array<std::uint8_t, TableBytes> adfIrTable{};
    std::array<std::uint8_t, TableBytes> adfRs232Table{};
    std::unique_ptr<QWidget> m_hiddenHost;
    std::unique_ptr<FormMainVol> m_hiddenVolumePage;
};
