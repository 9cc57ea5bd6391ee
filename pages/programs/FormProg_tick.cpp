// The program page's refreshes and its tick.
#include "FormProg.h"
#include "FormProg_p.h"

#include "LockFlags.h"
#include "PageRow.h"
#include "RefreshCode.h"

#include "ui_FormProg.h"

#include <QPushButton>

#include <algorithm>

namespace {
// The buttons' texts.
using U = Ui::FormProg;
// Each row ties one button to its Chinese and English text. setTexts() puts the whole table on the
// page, so a further button with a fixed text needs just a row here.
constexpr PageRow kButtonTexts[] = {
    PageRow().text(formPart<&U::btn_reload>, "调用", "Load"),
    PageRow().text(formPart<&U::btn_save>, "保存到机器", "Save"),
    PageRow().text(formPart<&U::btn_deleta_a>, "删除单个程式", "Delete Single"),
    PageRow().text(formPart<&U::btn_delete_all>, "删除全部程式", "Delete All"),
    PageRow().text(formPart<&U::btn_openfile>, "从电脑导入机器", "Download File"),
    PageRow().text(formPart<&U::btn_savefile>, "保存到电脑", "Save File"),
    PageRow().text(formPart<&U::btn_ref>, "刷新", "Refresh"),
    PageRow().text(formPart<&U::btn_outtext>, "保存参数到文档", "save to doc"),
};
} // namespace

// ---- Refreshes and the tick ----

void FormProg::onRefresh(int cmd, int arg1, int arg2)
{
    // For a chunk, arg1 is the program and arg2 the chunk number; for an entry only arg1 is used.
    // Codes not named here leave the page as it is.
    switch (cmd) {
    case RefreshCode::Connected:
        showLockCover();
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

// Asks the lock flags anew and keeps the answer in m_lockCovered, which showState() reads without
// asking again. A changed lock therefore reaches btn_allsavefile and btn_allopenfile only once
// this has run.
void FormProg::showLockCover()
{
    // The cover keeps the buttons from the mouse; disabling them keeps them
    // from the keyboard too.
    m_lockCovered = programsLocked();
    m_ui->THR_prog->setVisible(m_lockCovered);
    // Raised above its sibling widgets, since a cover lying beneath them would not catch the
    // mouse.
    m_ui->THR_prog->raise();
    m_ui->groupBox_prog->setEnabled(!m_lockCovered);
    const bool online = device()->isOnline() >= 1;
    m_ui->btn_allsavefile->setEnabled(online && !m_lockCovered);
    m_ui->btn_allopenfile->setEnabled(online && !m_lockCovered);
}

void FormProg::onTimeOut()
{
    forgetDirectoryWhenOffline();
    m_view.tick();
}

void FormProg::showState()
{
    const bool online = device()->isOnline() >= 1;
    m_ui->btn_allsavefile->setEnabled(online && !m_lockCovered);
    m_ui->btn_allopenfile->setEnabled(online && !m_lockCovered);

    // The preset tab offers no deleting, and its other buttons show without asking whether a
    // program is used.
    if (presetTabShown()) {
        m_ui->btn_deleta_a->hide();
        m_ui->btn_delete_all->hide();
        m_ui->btn_reload->show();
        m_ui->btn_savefile->show();
        m_ui->btn_outtext->show();
    } else {
        m_ui->btn_delete_all->show();
        // A row that could not be read may hold a program: its buttons stay.
        const int current = std::max(m_ui->progwidget->currentRow(), 0) + 1;
        // With no row selected currentRow() is -1; the max turns that into 0, so program 1 is
        // asked about. Row 4 stands for program 5.
        const bool used = programUsed(current) || entryUnknown(current);
        for (QPushButton *b : {m_ui->btn_reload, m_ui->btn_deleta_a, m_ui->btn_savefile, m_ui->btn_outtext})
            b->setVisible(used);
    }
    m_ui->btn_save->show();
    m_ui->btn_openfile->show();
    m_ui->btn_ref->show();

    const std::uint8_t language = device()->language();
    // Language 0 is English, any other value Chinese. The texts are set only when the language has
    // changed, not at each call.
    if (m_shownLanguage.changed(language))
        setTexts(language != 0);
}

void FormProg::setTexts(bool zh)
{
    PageRow::showTexts(kButtonTexts, m_ui.get(), zh);
    m_ui->tabWidget->setTabText(0, text(zh, "用户程式", "User Program"));
    m_ui->tabWidget->setTabText(1, text(zh, "预置程式", "Preset Program"));
}
