// The program page's buttons: recall, store, delete, refresh and the files.
#include "FormProg.h"
#include "FormProg_p.h"

#include "CLongFlowGuard.h"
#include "CProgramFiles.h"
#include "CWholeUnitFile.h"
#include "ConfirmedWrite.h"
#include "DialogInputStr.h"
#include "ParameterReportPage.h"
#include "ProgramFileIo.h"
#include "ProgramName.h"
#include "ProtocolCommandTable.h"
#include "YesNoQuestion.h"

#include "ui_FormProg.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>

namespace {
// A recall waits seconds for its answer: asked twice at most.
constexpr int RecallTries = 2;
}

// ---- Buttons ----

void FormProg::beginProgress(const QString &label, const QString &title)
{
    m_progress->setLabelText(label);
    m_progress->setWindowTitle(title);
}

void FormProg::setProgress(int value)
{
    // A flow that shows progress has to finish on 100, which resets the dialog; smaller values
    // leave it running.
    m_progress->setValue(value);
}

// A button's flow starts only when no other long flow and no transfer of
// this page runs; a second start is ignored.
bool FormProg::mayStart(const CLongFlowGuard &guard) const
{
    return guard.acquired() && !m_transferRunning && !m_lockCovered;
}

void FormProg::on_btnclose_clicked()
{
    hide();
}

void FormProg::on_btn_outtext_clicked()
{
    // There is no isOnline() test here, unlike in the handlers that talk to the unit.
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    exportParameterReport(this);
}

void FormProg::on_btn_save_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    // Taken before the dialog runs its event loop, so the suggested name, the store and the entry
    // read all concern the same program.
    const int target = currentProgram();
    DialogInputStr dialog(this);
    dialog.setInitialName(programNames[std::size_t(target)]);
    dialog.exec();
    // The line may have dropped while the dialog was open, so the earlier online test is repeated.
    if (dialog.resultCode() != DialogInputStr::Accepted || !device()->isOnline())
        return;
    // Kept in a local because the lambda below captures it by reference: it must outlive every
    // call that send() makes.
    const ProgramName::Bytes name = ProgramName::encode(dialog.enteredName());
    IDEVICE *dev = device();
    const bool stored = ConfirmedWrite::send(*dev, ProtocolCommand::ProgramStore,
                                             [&] { return dev->storeProgramOnDevice(target, name.data()); });
    pause(300);
    // The row shows what the unit holds, stored or not.
    dev->readProgramEntry(target);
    if (!stored && CLongFlowGuard::goesOn(dev))
        ProgramFileIo::showUnconfirmed(*this, chinese(), ProgramFileIo::ProgramCommand::Store, target);
}

// Recalls the selected program: its bytes are read into the page's buffer first, then the unit is
// told to recall it, and when both succeed the buffered copy becomes the live image through
// takeAsLive().
void FormProg::on_btn_reload_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    const bool zh = chinese();
    const bool preset = presetTabShown();
    const int target = currentProgram();
    IDEVICE *dev = device();
    bool recalled = false;
    {
        BusyLevel busy(*dev);
        // Paired with restoreOverrideCursor() at the end of this block; a return added in between
        // would leave the busy cursor on the whole application.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        beginProgress(text(zh, "调用程式...", "Recall Program..."), text(zh, "调用", "Recall"));
        setProgress(5);
        // A failed read does not stop the recall; it only keeps takeAsLive() from running on an
        // incomplete copy.
        const bool read = readProgramFromUnit(target);
        pause(200);
        pause(200);
        setProgress(10);
        pause(200);
        setProgress(40);
        recalled = ConfirmedWrite::send(*dev, ProtocolCommand::ProgramRecall,
                                        [&] { return dev->recallProgramOnDevice(target); }, RecallTries);
        // The pages show the recalled program once the unit has made it its
        // own; a recall it did not confirm leaves them showing what plays.
        if (recalled && read)
            takeAsLive(target);
        if (preset)
            pause(200);
        // The wait below takes up to 100 steps of a nominal 45 ms, about 4.5 s. Adding i / 2 moves
        // the bar from 50 to 100 for a user program and from 5 to 55 for a preset.
        const int base = preset ? 5 : 50;
        // The unit switches meanwhile; a closing window or a lost line ends the wait.
        for (int i = 1; i <= 100 && recalled && CLongFlowGuard::goesOn(dev); ++i) {
            setProgress(base + i / 2);
            pause(45);
        }
        setProgress(100);
        QApplication::restoreOverrideCursor();
    }
    // The box must take the mouse: the flow's busy level has ended.
    if (!recalled && CLongFlowGuard::goesOn(dev))
        ProgramFileIo::showUnconfirmed(*this, zh, ProgramFileIo::ProgramCommand::Recall, target);
}

void FormProg::on_btn_deleta_a_clicked()
{
    // Only user programs can be deleted from here; with the preset tab shown the click does
    // nothing.
    if (m_lockCovered || !device()->isOnline() || presetTabShown())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    // Fixed before the question is asked, so the delete, the entry read and the message all name
    // the same program.
    const int target = currentProgram();
    if (!askYesNo(this, chinese(), text(chinese(), "删除", "Delete"),
                  text(chinese(), "你想删除程式?", "Do you Delete this program?")))
        return;
    const bool deleted = deleteProgramFromUnit(target);
    // The row shows what the unit holds, deleted or not.
    device()->readProgramEntry(target);
    if (!deleted)
        ProgramFileIo::showUndeleted(*this, chinese(), text(chinese(), "删除", "Delete"), {target});
}

void FormProg::on_btn_delete_all_clicked()
{
    if (m_lockCovered || !device()->isOnline() || presetTabShown())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    const bool zh = chinese();
    std::vector<int> undeleted;
    if (askYesNo(this, zh, text(zh, "删除", "Delete"), text(zh, "删除全部程式?", "Delete All program?"))) {
        BusyLevel busy(*device());
        beginProgress(text(zh, "删除全部程式。", "Delete All program."), text(zh, "删除", "Delete"));
        setProgress(0);
        // The loop stops early when the session ends, so undeleted lists just the programs that
        // were tried and not confirmed.
        for (int m = 1; m <= UserPrograms && CLongFlowGuard::goesOn(device()); ++m) {
            // Program 30 brings the bar to 90; 100 is kept for the end because reaching it resets
            // the dialog.
            setProgress(3 * m);
            if (!deleteProgramFromUnit(m))
                undeleted.push_back(m);
            pause(200);
            device()->readProgramEntry(m);
            // Moves the selection along with the work, so the table shows which program is being
            // handled; it returns to the first row afterwards.
            m_ui->progwidget->selectRow(m - 1);
            pause(200);
        }
        setProgress(100);
        m_ui->progwidget->selectRow(0);
    }
    // Outside the question's block, so the entries are read again after a No as well.
    if (device()->isOnline())
        refreshProgramEntries();
    ProgramFileIo::showUndeleted(*this, zh, text(zh, "删除", "Delete"), undeleted);
}

void FormProg::on_btn_ref_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (mayStart(guard))
        refreshProgramEntries();
}

// Reads the 30 user entries with a progress bar, or the 15 preset entries without one, and blocks
// until each has arrived or been given up. Callers test isOnline() first: once the session is
// over, readEntries() sends nothing and marks the rows it was waiting for as not read.
void FormProg::refreshProgramEntries()
{
    // Sampled once, because readEntries() waits for replies and the visible tab could change
    // meanwhile.
    const bool preset = presetTabShown();
    std::vector<int> programs;
    for (int p = preset ? FirstPreset : 1; p <= (preset ? LastProgram : UserPrograms); ++p)
        programs.push_back(p);
    if (preset) {
        reportUnreadEntries(readEntries(programs));
        return;
    }
    const bool zh = chinese();
    std::vector<int> failed;
    {
        BusyLevel busy(*device());
        beginProgress(text(zh, "刷新", "Refresh"), text(zh, "刷新", "Refresh"));
        setProgress(0);
        // Counts arrivals, not requests: all 30 give 90, and entries that fail leave the bar lower
        // until the final 100.
        failed = readEntries(programs, [this](int arrived) { setProgress(3 * arrived); });
        setProgress(100);
        // The user's earlier selection is not kept: currentProgram() is 1 after a refresh of the
        // user tab.
        m_ui->progwidget->selectRow(0);
    }
    // The box must take the mouse.
    reportUnreadEntries(failed);
}

void FormProg::on_btn_savefile_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    // Bytes and arrival flags are cleared together, so that a chunk from an earlier read cannot
    // pass for one fetched for this file. Whatever programData() pointed to before is lost.
    programBuffer.fill(0);
    for (int p = 0; p <= LastProgram; ++p)
        clearChunkFlags(p);
    CProgramFiles(*this).save(presetTabShown() ? CProgramFiles::Kind::Presets : CProgramFiles::Kind::UserPrograms);
}

void FormProg::on_btn_openfile_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    // The visible tab decides which kind of file is loaded. The buffer is not cleared here, unlike
    // before a save.
    CProgramFiles(*this).load(presetTabShown() ? CProgramFiles::Kind::Presets : CProgramFiles::Kind::UserPrograms);
}

void FormProg::on_btn_allsavefile_clicked()
{
    // Asks for a value of at least 1, the same test forgetDirectoryWhenOffline() uses for being
    // online.
    if (m_lockCovered || device()->isOnline() < 1)
        return;
    CLongFlowGuard guard(device());
    if (mayStart(guard))
        m_wholeUnitFile->save();
}

void FormProg::on_btn_allopenfile_clicked()
{
    if (m_lockCovered || device()->isOnline() < 1)
        return;
    CLongFlowGuard guard(device());
    // The visible tab plays no part in this call, unlike in the two program file buttons above.
    if (mayStart(guard))
        m_wholeUnitFile->load();
}
