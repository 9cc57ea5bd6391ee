// The program page's refreshes (lock cover, program entries) and its tick.
#include "FormProg.h"
#include "FormProg_p.h"

#include "LockFlags.h"
#include "ProgramName.h"
#include "RefreshCode.h"

#include "ui_FormProg.h"

#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr std::uint8_t AckArrived = 100;
constexpr int EntryBytes = 17;
constexpr int EntryNameOffset = 2;

const char *const FlagIcon = ":/buttons/images/but/progflag.png";

// The used mark; a drawn flag stands in when the skin picture is missing.
QIcon usedMarkIcon()
{
    // Built on the first call and then shared by every marked row. QPixmap needs a running GUI
    // application, so the first call must come after that exists.
    static const QIcon icon = [] {
        QIcon fromSkin(QString::fromLatin1(FlagIcon));
        // A QIcon made from a path that cannot be loaded raises no error; an empty size list is
        // how the missing picture shows.
        if (!fromSkin.availableSizes().isEmpty())
            return fromSkin;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The pole covers x 3 to 4 and the cloth starts right beside it at x 5, so the two meet
        // without a gap.
        painter.fillRect(3, 2, 2, 12, Qt::darkGray);
        painter.fillRect(5, 2, 8, 6, QColor(0xd0, 0x30, 0x30));
        return QIcon(pixmap);
    }();
    return icon;
}

// A button's texts, Chinese first.
struct ButtonText {
    // A pointer to member names the button without needing a page, so one constant table serves
    // any FormProg; setTexts applies it to its own m_ui.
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
} // namespace

// ---- Refreshes and the tick ----

void FormProg::onRefresh(int cmd, int arg1, int arg2)
{
    // For a chunk or an entry arg1 is handed on as the program number; arg2 matters only to
    // chunkArrived. Codes not listed are ignored.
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
    default:
        break;
    }
}

bool FormProg::programsLocked() const
{
    return LockFlags::current(*device()).isLocked(LockGroup::Programs);
}

// Stores the lock state in m_lockCovered, which showState reads again instead of asking the flags.
// A changed lock therefore reaches the buttons only through a call here.
void FormProg::showLockCover()
{
    // The cover keeps the buttons from the mouse; disabling them keeps them
    // from the keyboard too.
    m_lockCovered = programsLocked();
    m_ui->THR_prog->setVisible(m_lockCovered);
    m_ui->THR_prog->raise();
    m_ui->groupBox_prog->setEnabled(!m_lockCovered);
    const bool online = device()->isOnline() >= 1;
    m_ui->btn_allsavefile->setEnabled(online && !m_lockCovered);
    m_ui->btn_allopenfile->setEnabled(online && !m_lockCovered);
}

void FormProg::entryArrived(int prog)
{
    // Set before the range check, so a reply with an unusable program number still counts as
    // arrived.
    replyMark().set(ReplyMark::Arrived);
    if (prog < 0 || prog > LastProgram)
        return;
    std::uint8_t entry[EntryBytes];
    for (int i = 0; i < EntryBytes; ++i)
        entry[i] = device()->programEntryByte(prog, i);
    // The entry reads as one zero-terminated string whose first two
    // characters (number and used flag) are dropped.
    QString name;
    // Of the 17 bytes the last 15 can hold the name. A zero in either leading byte would end the
    // string before them, so the name stays empty.
    if (entry[0] != 0 && entry[1] != 0)
        name = ProgramName::decode(entry + EntryNameOffset, EntryBytes - EntryNameOffset);
    // The row counts as used only for flag 1, while usedFlags keeps the raw byte. With flag 2, a
    // user program's name is decoded and stored in programNames, but its row shows no mark and no
    // text.
    setProgramRow(prog, entry[1] == 1, name);
    usedFlags[std::size_t(prog)] = entry[1];
}

void FormProg::setProgramRow(int prog, bool used, const QString &name)
{
    if (prog < 0 || prog > LastProgram)
        return;
    programNames[std::size_t(prog)] = name;
    // User programs start at 1 and rows at 0, so program 1 fills row 0; presets count from
    // FirstPreset in the same way. A number in neither range only has its name stored.
    if (prog >= 1 && prog <= UserPrograms) {
        QTableWidgetItem *mark = new QTableWidgetItem;
        if (used)
            mark->setIcon(usedMarkIcon());
        // The table takes ownership of the new item and deletes the one it replaces, so repeated
        // refreshes do not pile up items.
        m_ui->progwidget->setItem(prog - 1, 1, mark);
        m_ui->progwidget->setItem(prog - 1, 2, new QTableWidgetItem(used ? name : QString()));
    } else if (prog >= FirstPreset) {
        m_ui->effectwidget->setItem(prog - FirstPreset, 1, new QTableWidgetItem(name));
    }
}

void FormProg::onTimeOut()
{
    m_view.tick();
}

void FormProg::showState()
{
    const bool online = device()->isOnline() >= 1;
    m_ui->btn_allsavefile->setEnabled(online && !m_lockCovered);
    m_ui->btn_allopenfile->setEnabled(online && !m_lockCovered);

    if (presetTabShown()) {
        m_ui->btn_deleta_a->hide();
        m_ui->btn_delete_all->hide();
        m_ui->btn_reload->show();
        m_ui->btn_savefile->show();
        m_ui->btn_outtext->show();
    } else {
        m_ui->btn_delete_all->show();
        // With no row selected currentRow is -1, which max raises to 0, so program 1 decides what
        // shows. Row 4 gives program 5.
        const bool used = programUsed(std::max(m_ui->progwidget->currentRow(), 0) + 1);
        for (QPushButton *b : {m_ui->btn_reload, m_ui->btn_deleta_a, m_ui->btn_savefile, m_ui->btn_outtext})
            b->setVisible(used);
    }
    m_ui->btn_save->show();
    m_ui->btn_openfile->show();
    m_ui->btn_ref->show();

    const std::uint8_t language = device()->language();
    // Texts are set again only when the device's language differs from the cached one, which keeps
    // repeated calls cheap.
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
