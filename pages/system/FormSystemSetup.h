#pragma once

#include "CDisplayListener.h"
#include "IrKeyTable.h"
#include "NamedChildren.h"
#include "RetriedSends.h"
#include "Rs232CommandTable.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class CHEXSpinBox;
class LockPanel;
class WriteConfirmation;
namespace Ui {
class FormSystemSetup;
}

// The system setup page: the RS-232 command table, the infrared key table
// (both edited as grids of hex codes, sent, read back, saved and loaded) and
// the tab that locks and unlocks groups of the unit's settings.
class FormSystemSetup : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormSystemSetup(QWidget *parent);
    ~FormSystemSetup() override;

    // The tables as edited on the page. The whole-unit file reads them to
    // save and writes them on load, then calls the ...ToWidgets() below.
    IrKeyTable irKeys;
    Rs232CommandTable rs232Commands;

    // Bytes 0 to 52 into their controls, and back; 53 to 63 are not shown
    // and are left as they are.
    void irTableToWidgets();
    void widgetsToIrTable();
    void rs232TableToWidgets();
    void widgetsToRs232Table();

    // True when no two keys share a code; otherwise a warning lists the
    // shared codes and their keys, and the table must not be sent or saved.
    bool checkIrCodes();
    bool checkRs232Codes();

    // Ask for a file name, then write or read the whole table. True only
    // when a file was written or read; cancelling is false and silent.
    bool saveIrFile();
    bool loadIrFile();
    bool saveRs232File();
    bool loadRs232File();

    // The lock flags (status bytes 0 and 1) as the last status refresh gave them.
    std::uint8_t lockFlagsA() const { return m_lockA; }
    std::uint8_t lockFlagsB() const { return m_lockB; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

    void on_radioButton_3_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_clicked();
    void on_btn_unlock_clicked();
    void on_btn_lock_clicked();
    void on_spinbox_IR1_valueChanged(int value);
    void on_btnclose_clicked();
    void on_btn_read_rs232_clicked();
    void on_btn_down_rs232_clicked();
    void on_btn_save_rs232_clicked();
    void on_btn_open_rs232_clicked();
    void on_btn_filesave_clicked();
    void on_btn_fileopen_clicked();
    void on_btn_read_clicked();
    void on_btn_down_clicked();

private:
    void tableToWidgets(const CodeTable &table, const CodeTableLayout &layout);
    void widgetsToTable(CodeTable &table, const CodeTableLayout &layout) const;
    bool checkCodes(const CodeTable &table, const CodeTableLayout &layout);
    bool saveTable(const CodeTable &table, const CodeTableLayout &layout);
    bool loadTable(CodeTable &table, const CodeTableLayout &layout);
    CHEXSpinBox *codeBox(const char *name) const;
    NamedChildren m_named; // the page's controls, filled by the constructor
    void showLockState();

    std::unique_ptr<Ui::FormSystemSetup> m_ui;
    std::unique_ptr<LockPanel> m_lockPanel;
    // Table sends and reads the full queue refused, tried again on the tick.
    RetriedSends m_sends;
    // The table writes the unit must confirm; owned by the page.
    WriteConfirmation *m_irSent = nullptr;
    WriteConfirmation *m_rs232Sent = nullptr;
    std::uint8_t m_lockA = 0;
    std::uint8_t m_lockB = 0;
};
