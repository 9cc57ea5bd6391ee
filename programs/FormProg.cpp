/*
 * Runs the program page: lists the unit's user and preset programs and starts the flows that load,
 * store, delete, refresh and file them. Requests go out through the shared device, and answers
 * come back as refresh codes that onRefresh turns into buffer chunks, table rows or an acknowledge
 * mark. The transfer methods wait by polling that state, so the refresh slot has to run during
 * their delays. Button flows hold a long-flow guard, and m_transferRunning keeps a second transfer
 * out. The tick keeps button visibility and language in step.
 */
#include "FormProg.h"

#include "CHALDENQ.h"
#include "CLongFlowGuard.h"
#include "CProgramFiles.h"
#include "CWholeUnitFile.h"
#include "DialogInputStr.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "ParameterReportPage.h"
#include "ProgramFileIo.h"
#include "ParameterImage.h"
#include "ProgramName.h"
#include "RefreshCode.h"
#include "StatusRecord.h"
#include "delayMs.h"

#include "ui_FormProg.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {
// Looks the device up at each call; appObject and its device must exist before a page is built,
// since the constructor already uses them.
IDEVICE *device()
{
    return appObject->device;
}

// One value for all pages; it can shorten pauses but not lengthen them.
double paceScale = 1.0;

// The limit for both directions, with different results: a read gets 100 rounds of 5 + 50 ms,
// about 5.5 s for a whole program, a write 100 rounds of 5 ms, about 0.5 s for each chunk.
constexpr int TransferPolls = 100;
constexpr int ReadPollMs = 5;
constexpr int ReadPauseMs = 50;
constexpr int WritePollMs = 5;
// ackMark is 0 while a chunk waits and takes this value when the unit confirms it; anything above
// AckThreshold ends the wait.
constexpr std::uint8_t AckArrived = 100;
constexpr std::uint8_t AckThreshold = 8;
// Byte 0 is the number, byte 1 the used flag, and the other 15 hold the name.
constexpr int EntryBytes = 17;
constexpr int EntryNameOffset = 2;
constexpr int RowHeight = 20;
constexpr int UserColumns[] = {25, 35, 130};
constexpr int PresetColumns[] = {25, 150};
// Both ends are programs, hence the + 1.
constexpr int PresetCount = FormProg::LastProgram - FormProg::FirstPreset + 1;

const char *const FlagIcon = ":/buttons/images/but/progflag.png";

// The used mark; a drawn flag stands in when the skin picture is missing.
QIcon usedMarkIcon()
{
    // Built at the first call and then shared by all rows, so the picture is looked up once.
    static const QIcon icon = [] {
        QIcon fromSkin(QString::fromLatin1(FlagIcon));
        // QIcon loads a named file on demand, so constructing it proves nothing; an empty size
        // list shows that no picture is there.
        if (!fromSkin.availableSizes().isEmpty())
            return fromSkin;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(3, 2, 2, 12, Qt::darkGray);
        painter.fillRect(5, 2, 8, 6, QColor(0xd0, 0x30, 0x30));
        return QIcon(pixmap);
    }();
    return icon;
}

// A button's texts, Chinese first.
struct ButtonText {
    // A pointer to member, so the table needs no page to exist; setTexts applies it to its own
    // form.
    QPushButton *Ui::FormProg::*button;
    const char *chinese;
    const char *english;
};

const ButtonText buttonTexts[] = {
    {&Ui::FormProg::btn_reload, "调用", "Load"},
    {&Ui::FormProg::btn_save, "保存到机器", "Save"},
    {&Ui::FormProg::btn_deleta_a, "删除单个程式", "Delete Single"},
    {&Ui::FormProg::btn_delete_all, "删除全部程式", "Delete All"},
    {&Ui::FormProg::btn_openfile, "从电脑导入机器", "Download File"},
    {&Ui::FormProg::btn_savefile, "保存到电脑", "Save File"},
    {&Ui::FormProg::btn_ref, "刷新", "Refresh"},
    {&Ui::FormProg::btn_outtext, "保存参数到文档", "save to doc"},
};

QString text(bool chinese, const char *zh, const char *en)
{
    return QString::fromUtf8(chinese ? zh : en);
}

// Raises the busy level for a flow and puts back the level it found, so a
// transfer inside a longer flow does not drop the outer flow's level.
class BusyLevel
{
public:
    // If the outer flow found level 0, a transfer inside it finds 100 and puts back 100; only the
    // end of the outer flow returns to 0.
    BusyLevel() : m_previous(device()->busyLevel()) { device()->setBusyLevel(100); }
    ~BusyLevel() { device()->setBusyLevel(m_previous); }
    BusyLevel(const BusyLevel &) = delete;
    BusyLevel &operator=(const BusyLevel &) = delete;

private:
    int m_previous;
};

// Asks a yes/no question in the page's warning style; true for yes.
bool askYesNo(QWidget *parent, bool chinese, const char *titleZh, const char *titleEn, const char *textZh,
              const char *textEn)
{
    QMessageBox box(QMessageBox::Warning, text(chinese, titleZh, titleEn), text(chinese, textZh, textEn),
                    QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(text(chinese, "是", "Yes"), QMessageBox::AcceptRole);
    box.addButton(text(chinese, "否", "No"), QMessageBox::RejectRole);
    box.exec();
    // Compares the button itself, because exec() returns no standard code for custom buttons.
    // Closing the box without choosing counts as no.
    return box.clickedButton() == yes;
}
}

FormProg::FormProg(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::FormProg>())
    , m_progress(std::make_unique<QProgressDialog>())
{
    // Creates the widgets, so everything below depends on it having run.
    m_ui->setupUi(this);

    QTableWidget *user = m_ui->progwidget;
    user->setColumnCount(int(std::size(UserColumns)));
    user->setRowCount(UserPrograms);
    for (int c = 0; c < int(std::size(UserColumns)); ++c)
        user->setColumnWidth(c, UserColumns[c]);
    // The tables own these items. The mark and name cells start empty and are replaced when the
    // unit's entries arrive.
    for (int r = 0; r < UserPrograms; ++r) {
        user->setRowHeight(r, RowHeight);
        user->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        user->setItem(r, 1, new QTableWidgetItem);
        user->setItem(r, 2, new QTableWidgetItem);
    }
    QTableWidget *preset = m_ui->effectwidget;
    preset->setColumnCount(int(std::size(PresetColumns)));
    preset->setRowCount(PresetCount);
    for (int c = 0; c < int(std::size(PresetColumns)); ++c)
        preset->setColumnWidth(c, PresetColumns[c]);
    for (int r = 0; r < PresetCount; ++r) {
        preset->setRowHeight(r, RowHeight);
        // Presets are numbered from 1 on screen, although row 0 stands for program FirstPreset.
        preset->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        preset->setItem(r, 1, new QTableWidgetItem);
    }
    for (QTableWidget *table : {user, preset}) {
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setCurrentCell(0, 0);
        table->selectRow(0);
    }
    programNames.fill(QStringLiteral("Preset "));
    m_ui->THR_prog->hide();

    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setModal(true);
    // The flows do not check for cancelling, so no button offers it.
    m_progress->setCancelButton(nullptr);
    m_progress->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Reaching the maximum resets the dialog and keeps it from showing itself.
    m_progress->setValue(100);

    m_wholeUnitFile = std::make_unique<CWholeUnitFile>(*this);

    device()->addDispWidget(this);
    // The device's calls only emit these signals. With Qt's automatic connection, a call from
    // another thread is queued to the page's thread, so widgets are touched only there.
    connect(this, &FormProg::notifyRefresh, this, &FormProg::onRefresh);
    connect(this, &FormProg::notifyTimeOut, this, &FormProg::onTimeOut);
    hide();
}

FormProg::~FormProg()
{
    // Without this the device would keep a pointer to a destroyed page.
    device()->removeDispWidget(this);
}

void FormProg::setPaceScale(double scale)
{
    // A scale of 2.0 becomes 1.0 and a negative one becomes 0.0.
    paceScale = std::clamp(scale, 0.0, 1.0);
}

void FormProg::pause(int ms)
{
    // Shortened pauses still leave the link time for the few exchanges a
    // step posts (each reply wait starts with a 40 ms lead-in), so the
    // queue never overflows.
    constexpr int ExchangeMs = 150;
    // The floor is the smaller of the asked time and 150 ms. At scale 0.1, pause(300) gives
    // max(30, 150) = 150; at 0.9, pause(200) gives 180. Pauses of 150 ms or less, such as the 65
    // ms between entry reads, are not shortened at all.
    const int scaled = std::max(int(ms * paceScale), std::min(ms, ExchangeMs));
    delayMs(unsigned(scaled));
}

void FormProg::dispRefresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormProg::dispTimeOut()
{
    emit notifyTimeOut();
}

bool FormProg::chinese() const
{
    return device()->language() != 0;
}

QTableWidget *FormProg::userTable() const
{
    return m_ui->progwidget;
}

QTableWidget *FormProg::presetTable() const
{
    return m_ui->effectwidget;
}

bool FormProg::presetTabShown() const
{
    return m_ui->tabWidget->currentIndex() == 1;
}

// With no current row Qt reports -1, which is treated as the first row. The result is therefore at
// least 1 and never the playing program 0.
int FormProg::currentProgram() const
{
    if (presetTabShown())
        return std::max(m_ui->effectwidget->currentRow(), 0) + FirstPreset;
    return std::max(m_ui->progwidget->currentRow(), 0) + 1;
}

// Switches the tab before selecting the row. Numbers in neither range, 0 among them, leave the
// selection as it is.
void FormProg::selectProgram(int prog)
{
    if (prog >= 1 && prog <= UserPrograms) {
        m_ui->tabWidget->setCurrentIndex(0);
        m_ui->progwidget->selectRow(prog - 1);
    } else if (prog >= FirstPreset && prog <= LastProgram) {
        m_ui->tabWidget->setCurrentIndex(1);
        m_ui->effectwidget->selectRow(prog - FirstPreset);
    }
}

// Points into the page's own buffer, so a later read of the same program changes the bytes under
// the caller. Null for a number outside the buffer.
const std::uint8_t *FormProg::programData(int prog) const
{
    if (prog < 0 || prog >= BufferedPrograms)
        return nullptr;
    return programBuffer.data() + prog * ProgramBytes;
}

QString FormProg::programName(int prog) const
{
    return prog >= 0 && prog <= LastProgram ? programNames[std::size_t(prog)] : QString();
}

bool FormProg::programUsed(int prog) const
{
    return prog >= 0 && prog <= LastProgram && usedFlags[std::size_t(prog)] != 0;
}

// The flags stay set after a read, so they must be cleared before the next one or the old chunks
// would count as new.
bool FormProg::allChunksReceived(int prog) const
{
    if (prog < 0 || prog >= BufferedPrograms)
        return false;
    const auto &flags = chunkFlags[std::size_t(prog)];
    return std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

void FormProg::clearChunkFlags(int prog)
{
    if (prog >= 0 && prog < BufferedPrograms)
        chunkFlags[std::size_t(prog)].fill(false);
}

// ---- Refreshes and the tick ----

void FormProg::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        showLockCover();
        break;
    case RefreshCode::ProgramChunkWritten:
        ackMark = AckArrived;
        break;
    case RefreshCode::ProgramChunkRead:
        chunkArrived(arg1, arg2);
        break;
    case RefreshCode::ProgramEntryRead:
        entryArrived(arg1);
        break;
    // Also takes the image codes that chunkArrived broadcasts, so they start nothing here.
    default:
        break;
    }
}

bool FormProg::programsLocked() const
{
    // Zeroed first, so bytes left unfilled do not hold random flags.
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    return LockFlags::fromRecord(status).isLocked(LockGroup::Programs);
}

void FormProg::showLockCover()
{
    // The cover keeps the buttons from the mouse; disabling them keeps them
    // from the keyboard too.
    m_lockCovered = programsLocked();
    m_ui->THR_prog->setVisible(m_lockCovered);
    m_ui->THR_prog->raise();
    m_ui->groupBox_prog->setEnabled(!m_lockCovered);
    // These two buttons also depend on the link, so they are set apart from the group; onTimeOut
    // repeats the rule with the cached lock state.
    const bool online = device()->isOnline() >= 1;
    m_ui->btn_allsavefile->setEnabled(online && !m_lockCovered);
    m_ui->btn_allopenfile->setEnabled(online && !m_lockCovered);
}

void FormProg::chunkArrived(int prog, int chunk)
{
    // Numbers come from the unit: anything outside the buffer is dropped.
    if (prog < 0 || prog >= BufferedPrograms || !ProgramImage::isValidChunk(chunk))
        return;
    // Chunk 1 of program 2 lands at 2 * ProgramBytes + ChunkBytes. The range checks above keep
    // this write inside the buffer.
    device()->programChunk(prog, chunk, programBuffer.data() + prog * ProgramBytes + chunk * ChunkBytes);
    chunkFlags[std::size_t(prog)][std::size_t(chunk)] = true;
    // Only the last chunk can publish an image, only with all the earlier ones present, and only
    // for program 0 or the program being recalled. Other programs just stay in the buffer for
    // whoever asked for them.
    if (chunk != ChunkCount - 1 || (prog != 0 && prog != m_loadTarget) || !allChunksReceived(prog))
        return;
    // The target serves once, and is cleared before the broadcasts let other code run.
    if (prog == m_loadTarget)
        m_loadTarget = -1;
    const std::uint8_t *bytes = programData(prog);
    const std::optional<ProgramImage> image = ProgramImage::fromBytes(bytes, ProgramBytes);
    if (image && image->isValid()) {
        // Replaced before the broadcast, so receivers that read the image find the new one.
        parameterImage = *image;
        device()->broadcastRefresh(RefreshCode::ProgramImageLoaded, 0, 0);
    } else {
        // The live image stays as it was; the pages and the connect flow learn why.
        device()->broadcastRefresh(RefreshCode::ProgramImageInvalid, bytes[ProgramBytes - 2],
                                   bytes[ProgramBytes - 1]);
    }
}

void FormProg::entryArrived(int prog)
{
    // Set before the range check: any entry answers the waiting request, even one whose number is
    // dropped.
    appObject->replyMark = ReplyMark::Arrived;
    if (prog < 0 || prog > LastProgram)
        return;
    std::uint8_t entry[EntryBytes];
    for (int i = 0; i < EntryBytes; ++i)
        entry[i] = device()->programEntryByte(prog, i);
    // The entry reads as one zero-terminated string whose first two
    // characters (number and used flag) are dropped.
    QString name;
    // A zero in either leading byte ends the string before the name begins, so a used flag of 0
    // gives an empty name.
    if (entry[0] != 0 && entry[1] != 0)
        name = ProgramName::decode(entry + EntryNameOffset, EntryBytes - EntryNameOffset);
    setProgramRow(prog, entry[1] == 1, name);
    usedFlags[std::size_t(prog)] = entry[1];
}

void FormProg::setProgramRow(int prog, bool used, const QString &name)
{
    if (prog < 0 || prog > LastProgram)
        return;
    // Kept for an unused program too, although its row shows no name. Program 0 has a stored name
    // but no row.
    programNames[std::size_t(prog)] = name;
    if (prog >= 1 && prog <= UserPrograms) {
        QTableWidgetItem *mark = new QTableWidgetItem;
        if (used)
            mark->setIcon(usedMarkIcon());
        // setItem deletes the item it replaces, so repeated refreshes do not pile items up.
        m_ui->progwidget->setItem(prog - 1, 1, mark);
        m_ui->progwidget->setItem(prog - 1, 2, new QTableWidgetItem(used ? name : QString()));
    } else if (prog >= FirstPreset) {
        m_ui->effectwidget->setItem(prog - FirstPreset, 1, new QTableWidgetItem(name));
    }
}

void FormProg::onTimeOut()
{
    const bool online = device()->isOnline() >= 1;
    m_ui->btn_allsavefile->setEnabled(online && !m_lockCovered);
    m_ui->btn_allopenfile->setEnabled(online && !m_lockCovered);

    if (presetTabShown()) {
        // Presets can only be recalled, stored and filed, so the delete buttons go.
        m_ui->btn_deleta_a->hide();
        m_ui->btn_delete_all->hide();
        m_ui->btn_reload->show();
        m_ui->btn_savefile->show();
        m_ui->btn_outtext->show();
    } else {
        m_ui->btn_delete_all->show();
        // Loading, deleting and exporting need a used program in the selected row. Saving stays
        // available, since an empty slot is a valid target.
        const bool used = programUsed(std::max(m_ui->progwidget->currentRow(), 0) + 1);
        for (QPushButton *b : {m_ui->btn_reload, m_ui->btn_deleta_a, m_ui->btn_savefile, m_ui->btn_outtext})
            b->setVisible(used);
    }
    m_ui->btn_save->show();
    m_ui->btn_openfile->show();
    m_ui->btn_ref->show();

    const std::uint8_t language = device()->language();
    // Texts are rewritten only when the language changes, not at each tick.
    if (language != languageCache) {
        languageCache = language;
        setTexts(language != 0);
    }
}

void FormProg::setTexts(bool zh)
{
    for (const ButtonText &t : buttonTexts)
        ((*m_ui).*(t.button))->setText(text(zh, t.chinese, t.english));
    m_ui->tabWidget->setTabText(0, text(zh, "用户程式", "User Program"));
    m_ui->tabWidget->setTabText(1, text(zh, "预置程式", "Preset Program"));
}

void FormProg::beginProgress(const QString &label, const QString &title, bool toolTipWindow)
{
    m_progress->setLabelText(label);
    m_progress->setWindowTitle(title);
    if (toolTipWindow)
        m_progress->setWindowFlags(Qt::ToolTip);
}

void FormProg::setProgress(int value)
{
    // The dialog is modal, so setValue also processes events and other slots may run inside this
    // call. Reaching 100 resets and hides the dialog.
    m_progress->setValue(value);
}

// ---- Transfers ----

bool FormProg::readProgramFromUnit(int prog)
{
    // Offline nothing would be sent, so there is nothing to wait for.
    if (m_transferRunning || !device()->isOnline())
        return false;
    if (prog < 0 || prog >= BufferedPrograms)
        prog = 1;
    // Events run during the waits below, so a click could come back here; the flag turns that
    // second transfer away.
    m_transferRunning = true;
    {
        BusyLevel busy;
        // Must come before the request, or flags from an earlier read would end the wait at once.
        clearChunkFlags(prog);
        // One request, naming chunk 0, covers the whole program; the loop sends nothing more and
        // only waits for all the flags.
        device()->readProgramFromDevice(prog, 0);
        for (int i = 0; i < TransferPolls; ++i) {
            delayMs(ReadPollMs);
            if (allChunksReceived(prog))
                break;
            delayMs(ReadPauseMs);
        }
    }
    m_transferRunning = false;
    // Asked again rather than remembered, because the last chunk may arrive during the final
    // pause.
    return allChunksReceived(prog);
}

bool FormProg::writeProgramToUnit(const char *src, int prog)
{
    // src must hold ChunkCount * ChunkBytes bytes; only null can be caught here.
    if (m_transferRunning || !device()->isOnline() || !src || prog < 0 || prog >= BufferedPrograms)
        return false;
    m_transferRunning = true;
    bool ok = true;
    for (int c = 0; c < ChunkCount && ok; ++c) {
        // Cleared before sending, so that a late acknowledge of the previous chunk is not left
        // standing for this one.
        ackMark = 0;
        device()->writeProgramChunk(prog, c, reinterpret_cast<const unsigned char *>(src) + c * ChunkBytes);
        int polls = 0;
        while (ackMark <= AckThreshold && polls++ < TransferPolls)
            delayMs(WritePollMs);
        // A timeout ends the loop with the remaining chunks unsent, while those already confirmed
        // stay with the unit.
        ok = ackMark > AckThreshold;
        ackMark = 0;
    }
    m_transferRunning = false;
    return ok;
}

// ---- Buttons ----

// A button's flow starts only when no other long flow and no transfer of
// this page runs; a second start is ignored.
bool FormProg::mayStart(const CLongFlowGuard &guard) const
{
    // The guard covers long flows anywhere on the device, the flag covers transfers of this page,
    // and the lock is checked again because it may have changed.
    return guard.acquired() && !m_transferRunning && !m_lockCovered;
}

void FormProg::on_btnclose_clicked()
{
    hide();
}

void FormProg::on_btn_outtext_clicked()
{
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
    // Taken before the dialog opens, so the name goes to the program that was selected at the
    // click.
    const int target = currentProgram();
    DialogInputStr dialog(this);
    dialog.setInitialName(programNames[std::size_t(target)]);
    dialog.exec();
    // The dialog runs its own event loop, and the link may have dropped in the meantime.
    if (dialog.resultCode() != DialogInputStr::Accepted || !device()->isOnline())
        return;
    const ProgramName::Bytes name = ProgramName::encode(dialog.enteredName());
    device()->storeProgramOnDevice(target, name.data());
    pause(300);
    // The row is not changed here: the unit's answer updates name and mark through entryArrived,
    // so the table shows what was stored. The pause gives the unit time to store first.
    device()->readProgramEntry(target);
}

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
    BusyLevel busy;
    // Paired with the restore at the end; a return added in between would leave the busy cursor
    // on.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    beginProgress(text(zh, "调用程式...", "Recall Program..."), text(zh, "调用", "Recall"));
    setProgress(5);
    // The recalled program becomes the live image as soon as it is read, so
    // every page shows it before the unit switches; a failed read must not
    // leave a later, unrelated read to take its place.
    m_loadTarget = target;
    // The result is not tested. After a failed read the live image stays as it was, and the recall
    // is still sent.
    readProgramFromUnit(target);
    m_loadTarget = -1;
    pause(200);
    pause(200);
    setProgress(10);
    pause(200);
    setProgress(40);
    device()->recallProgramOnDevice(target);
    if (preset)
        pause(200);
    const int base = preset ? 5 : 50;
    // Lasts about 4.5 s whatever the pace scale, since 45 ms lies under the floor in pause. For a
    // user program the bar runs from 50 + 0 to 50 + 50.
    for (int i = 1; i <= 100; ++i) {
        setProgress(base + i / 2);
        pause(45);
    }
    setProgress(100);
    QApplication::restoreOverrideCursor();
}

void FormProg::on_btn_deleta_a_clicked()
{
    if (m_lockCovered || !device()->isOnline() || presetTabShown())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    // Fixed before the question, so the answer applies to the program selected at the click.
    const int target = currentProgram();
    if (!askYesNo(this, chinese(), "删除", "Delete", "你想删除程式?", "Do you Delete this program?"))
        return;
    device()->deleteProgramOnDevice(target);
    // Reads the entry back so that the used mark and name follow the unit's state.
    device()->readProgramEntry(target);
}

void FormProg::on_btn_delete_all_clicked()
{
    if (m_lockCovered || !device()->isOnline() || presetTabShown())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    const bool zh = chinese();
    if (askYesNo(this, zh, "删除", "Delete", "删除全部程式?", "Delete All program?")) {
        BusyLevel busy;
        beginProgress(text(zh, "删除全部程式。", "Delete All program."), text(zh, "删除", "Delete"));
        setProgress(0);
        // Each program is deleted and then read back, with a pause after each request so the queue
        // can drain. The selection moves along to show progress.
        for (int m = 1; m <= UserPrograms; ++m) {
            setProgress(3 * m);
            device()->deleteProgramOnDevice(m);
            pause(200);
            device()->readProgramEntry(m);
            m_ui->progwidget->selectRow(m - 1);
            pause(200);
        }
        setProgress(100);
        m_ui->progwidget->selectRow(0);
    }
    // Runs after a No as well, so the list is renewed either way. The link is asked again because
    // the question and the loop take time.
    if (device()->isOnline())
        refreshProgramEntries();
}

void FormProg::on_btn_ref_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (mayStart(guard))
        refreshProgramEntries();
}

void FormProg::refreshProgramEntries()
{
    // The preset branch shows no progress dialog and leaves the last preset selected.
    if (presetTabShown()) {
        for (int p = FirstPreset; p <= LastProgram; ++p) {
            device()->readProgramEntry(p);
            pause(65);
            m_ui->effectwidget->selectRow(p - FirstPreset);
        }
        return;
    }
    const bool zh = chinese();
    BusyLevel busy;
    beginProgress(text(zh, "刷新", "Refresh"), text(zh, "刷新", "Refresh"));
    setProgress(0);
    for (int p = 1; p <= UserPrograms; ++p) {
        setProgress(3 * p);
        // Only posts the request; the row fills in when the answer reaches entryArrived, possibly
        // after the loop has moved on.
        device()->readProgramEntry(p);
        pause(65);
        m_ui->progwidget->selectRow(p - 1);
    }
    setProgress(100);
    // The user's earlier selection is not kept.
    m_ui->progwidget->selectRow(0);
}

void FormProg::on_btn_savefile_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    // Old contents and flags go first, so nothing from an earlier read can pass for data of this
    // save.
    programBuffer.fill(0);
    for (int p = 0; p <= LastProgram; ++p)
        clearChunkFlags(p);
    // The visible tab decides which set of programs is filed. The temporary object lives until the
    // call ends, inside the guard.
    CProgramFiles(*this).save(presetTabShown() ? CProgramFiles::Kind::Presets : CProgramFiles::Kind::UserPrograms);
}

void FormProg::on_btn_openfile_clicked()
{
    if (m_lockCovered || !device()->isOnline())
        return;
    CLongFlowGuard guard(device());
    if (!mayStart(guard))
        return;
    CProgramFiles(*this).load(presetTabShown() ? CProgramFiles::Kind::Presets : CProgramFiles::Kind::UserPrograms);
}

void FormProg::on_btn_allsavefile_clicked()
{
    // The same online test that enables this button, repeated because the link can drop between
    // two ticks.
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
    // The guard is held until load() returns, which keeps the page's other button flows out
    // meanwhile.
    if (mayStart(guard))
        m_wholeUnitFile->load();
}
