#pragma once

#include "CDisplayListener.h"
#include "ShownLanguage.h"
#include "ShownView.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CLongFlowGuard;
class FormDeviceSetup;
class FormSystemSetup;
class CWholeUnitFile;
class QProgressDialog;
class QTableWidget;
namespace Ui {
class FormProg;
}

// The program page: the 45 programs stored in the unit (1 to 30 user
// programs, 31 to 45 effect presets) on two tabs, with store, recall, delete,
// directory refresh, the program, preset and whole-unit files and the
// parameter report. It also owns the blocking whole-program transfers the
// rest of the editor uses, and it is the one writer of the live program
// image: after a complete, valid read of the current program it replaces
// the device's live image and broadcasts the reload refresh.
class FormProg : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int ProgramBytes = 512;
    static constexpr int ChunkBytes = 64;
    static constexpr int ChunkCount = 8;
    static constexpr int UserPrograms = 30;   // programs 1 to 30
    static constexpr int FirstPreset = 31;    // presets 31 to 45
    static constexpr int LastProgram = 45;
    static constexpr int BufferedPrograms = 49; // 0 to 48 are kept in the buffer

    explicit FormProg(QWidget *parent);
    ~FormProg() override;

    // Reads program `prog` (0 the program playing now) from the unit into the
    // page's buffer; true when all eight chunks arrived. A complete, valid
    // read of program 0 (or of the program being recalled) also replaces the
    // live image and broadcasts the reload refresh; an invalid one leaves
    // the image and broadcasts the invalid-image refresh. Blocks while
    // processing events. Offline, or while another transfer of this page
    // runs, a call starts nothing and returns false.
    bool readProgramFromUnit(int prog);
    // Sends 512 bytes at `src` as program `prog`; true when all eight chunks
    // were acknowledged. Same blocking and refusal as the read.
    bool writeProgramToUnit(const char *src, int prog);
    // Deletes the program in the unit; true once the unit confirmed it.
    bool deleteProgramFromUnit(int prog);
    bool transferRunning() const { return m_transferRunning; }

    bool allChunksReceived(int prog) const;
    void clearChunkFlags(int prog);
    // The page's copy of program `prog` (0 to 48), ProgramBytes bytes; null
    // for another number. Valid as far as allChunksReceived says.
    const std::uint8_t *programData(int prog) const;

    // Re-reads the directory entries of the visible table.
    void refreshProgramEntries();
    // Reads the directory entries of `programs` (1 to 45). A post that the
    // full queue refuses is made again, and so is one the unit leaves
    // unanswered too long; an entry counts as read only once it has
    // arrived. The row of an entry that never arrives is marked unknown.
    // `progress` hears how many have arrived. Returns the programs whose
    // entry did not arrive, in order.
    using EntryProgress = std::function<void(int arrived)>;
    std::vector<int> readEntries(const std::vector<int> &programs, const EntryProgress &progress = {});
    // Reads all 45 entries, as when the page is opened; a box names the
    // rows that could not be read. True when every entry arrived.
    // readsOver is called once the reads are over, before any warning.
    bool readAllEntries(const EntryProgress &progress = {}, const std::function<void()> &readsOver = {});
    // Shows one directory entry in its row (programs 1 to 45).
    void setProgramRow(int prog, bool used, const QString &name);
    // The name of the last directory entry read for `prog`.
    QString programName(int prog) const;
    bool programUsed(int prog) const;
    // The entry of `prog` could not be read: its row says so.
    bool entryUnknown(int prog) const;
    // A write of `prog` stopped after some of its chunks went out: the unit
    // holds a mix of old and new until the program is written whole. Its
    // row says so.
    bool halfWritten(int prog) const;
    // Whether the unit may hold a program under `prog`: its entry says so,
    // it was not read, or a write of it was cut short.
    bool mayHoldProgram(int prog) const;

    // What a file load does to one program: writes the file's image into
    // it, or deletes it.
    struct LoadStep {
        int program;
        bool writes;
    };
    // Asked before a load sends anything: when the load would delete or
    // overwrite programs the unit holds, or replaces the setup and tables,
    // one question says how much; true to go on. Entries not read yet are
    // read first.
    bool confirmLoad(const std::vector<LoadStep> &steps, bool replacesSetup);

    // The program of the current row of the visible table (1 to 45).
    int currentProgram() const;
    bool presetTabShown() const;
    // Makes `prog`'s row current and shows its tab.
    void selectProgram(int prog);

    QTableWidget *userTable() const;
    QTableWidget *presetTable() const;
    QProgressDialog *progressDialog() const { return m_progress.get(); }

    // The pages whose tables the whole-unit file carries; set by whoever
    // composes the pages. Without them the whole-unit file does nothing.
    void setSetupPages(FormDeviceSetup *setup, FormSystemSetup *system);

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    void on_btn_outtext_clicked();
    void on_btnclose_clicked();
    void on_btn_reload_clicked();
    void on_btn_openfile_clicked();
    void on_btn_delete_all_clicked();
    void on_btn_savefile_clicked();
    void on_btn_allsavefile_clicked();
    void on_btn_allopenfile_clicked();
    void on_btn_ref_clicked();
    void on_btn_save_clicked();
    void on_btn_deleta_a_clicked();

private:
    // What the page shows of the model: see ShownView.
    void showState();
    friend class CProgramFiles;
    friend class CWholeUnitFile;

    bool mayStart(const CLongFlowGuard &guard) const;
    void setTexts(bool chinese);
    void showLockCover();
    bool programsLocked() const;
    bool chinese() const;
    void chunkArrived(int prog, int chunk);
    // The program as read becomes the live image every page shows, when it is a valid one.
    void takeAsLive(int prog);
    void entryArrived(int prog);
    void showRow(int prog);
    void reportUnreadEntries(const std::vector<int> &failed);
    void forgetDirectoryWhenOffline();
    static bool isProgram(int prog);
    void beginProgress(const QString &label, const QString &title);
    void setProgress(int value);
    // The pacing waits between steps of a flow; the looks of a transfer's
    // poll are paced too (FlowPace::Waits::look). Their length follows the
    // FlowPace the page finds.
    void pause(int ms) const;

    std::unique_ptr<Ui::FormProg> m_ui;
    ShownView m_view{this, [this] { showState(); }};
    std::unique_ptr<QProgressDialog> m_progress;
    std::array<std::uint8_t, ProgramBytes> scratchImage{};
    std::array<std::uint8_t, BufferedPrograms * ProgramBytes> programBuffer{};
    std::array<std::array<bool, ChunkCount>, BufferedPrograms> chunkFlags{};
    std::array<std::uint8_t, LastProgram + 1> usedFlags{};
    std::array<QString, LastProgram + 1> programNames;
    // What the page knows of each program's directory entry.
    enum class Entry : std::uint8_t { Unread, Read, Unknown };
    std::array<Entry, LastProgram + 1> m_entries{};
    std::array<bool, LastProgram + 1> m_entryAwaited{};
    std::array<bool, LastProgram + 1> m_shownUsed{};
    std::array<bool, LastProgram + 1> m_halfWritten{};
    bool m_wasOnline = false;
    ShownLanguage m_shownLanguage;
    bool m_transferRunning = false;
    bool m_lockCovered = false;
    std::unique_ptr<CWholeUnitFile> m_wholeUnitFile;
    FormDeviceSetup *m_setupPage = nullptr;
    FormSystemSetup *m_systemPage = nullptr;
};
