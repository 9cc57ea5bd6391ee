/*
 * Presents a password and lock page whose boxes, presets and lock requests are all worked through
 * a LockPanel, driven by the LockBoxes table. User clicks go straight to the panel, while the
 * device reaches the page by two routes: the tick, which renews the texts after a language change,
 * and the Connected refresh, which brings the lock flags. The form has to be set up before the
 * panel is built, as the boxes are known by their object names. The last flags received are kept
 * for the two getters.
 */
#include "FormSystemLockA.h"

#include "IDEVICE.h"
#include "LockPanel.h"
#include "RefreshCode.h"
#include "WindowContext.h"
#include "StatusRecord.h"

#include "ui_FormSystemLockA.h"

#include <QCheckBox>

namespace {
using G = LockGroup;
// This page's boxes; three of them stand for no flag bit and only the
// presets check them.
constexpr LockBox LockBoxes[] = {
    LockBox::flag("checkBox", G::MicVolume),
    LockBox::flag("checkBox_2", G::MicParameters),
    LockBox::flag("checkBox_3", G::EffectParameters),
    LockBox::flag("checkBox_4", G::FeedbackSuppression),
    LockBox::flag("checkBox_5", G::Programs),
    LockBox::flag("checkBox_6", G::MusicVolume),
    LockBox::flag("checkBox_7", G::MusicParameters),
    LockBox::flag("checkBox_8", G::MusicPitch),
    LockBox::flag("checkBox_9", G::MasterVolume),
    LockBox::presetOnly("checkBox_10", LockPreset::Parameters),
    LockBox::presetOnly("checkBox_11", LockPreset::None),
    LockBox::presetOnly("checkBox_12", LockPreset::Parameters),
};

constexpr LockSteps LockRequestSteps{true, 180, 2};
// Unlock goes out without an online test: offline the request itself is
// dropped by the link, the status read is queued all the same.
constexpr LockSteps UnlockSteps{false, 30, 1};

// The Chinese name of a group on this page: the lock tab's, except the
// master volume, which has no box there.
QString chineseText(G group)
{
    if (group == G::MasterVolume)
        return QStringLiteral("主音量");
    return QString::fromUtf8(LockFlags::info(group).tabText);
}
}

FormSystemLockA::FormSystemLockA(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormSystemLockA>())
{
    // Also connects the on_..._clicked slots by object name, so renaming a widget or a slot on one
    // side only breaks the link without a compile error.
    m_ui->setupUi(this);
    // A child hidden explicitly stays hidden when its parent is shown.
    hide();
    m_lockA = 0;
    m_lockB = 0;
    m_lockPanel = std::make_unique<LockPanel>(this, device(), LockBoxes, int(std::size(LockBoxes)));
    m_ui->btn_unlock->hide();
}

// Defined here, where Ui::FormSystemLockA and LockPanel are complete types; the header only
// declares them, and unique_ptr needs the full type to delete.
FormSystemLockA::~FormSystemLockA()
{
}

void FormSystemLockA::onTimeOut()
{
    const std::uint8_t language = device()->language();
    if (m_shownLanguage.changed(language))
        updateTexts(language != 0);
}

void FormSystemLockA::updateTexts(bool zh)
{
    m_ui->groupBox->setTitle(zh ? QStringLiteral("密码") : QStringLiteral("Password"));
    m_ui->label->setText(zh ? QStringLiteral("密码(字母或数字):") : QStringLiteral("Password:"));
    m_ui->groupBox_2->setTitle(zh ? QStringLiteral("加锁选项") : QStringLiteral("Lock flag"));
    for (const LockBox &b : LockBoxes) {
        // Preset-only boxes have no group to take a name from, so they keep the text given in the
        // form.
        if (!b.hasGroup)
            continue;
        const char *english = LockFlags::info(b.group).englishText;
        m_lockPanel->box(b.name)->setText(zh ? chineseText(b.group) : QString::fromUtf8(english));
    }
    m_ui->btn_lock->setText(zh ? QStringLiteral("加锁") : QStringLiteral("Lock"));
    m_ui->btn_unlock->setText(zh ? QStringLiteral("解锁") : QStringLiteral("unlock"));
}

// The three radio buttons share one call: the panel itself finds which is checked, so the handlers
// pass nothing.
void FormSystemLockA::on_radioButton_3_clicked() { m_lockPanel->presetOfCheckedRadio(); }
void FormSystemLockA::on_radioButton_2_clicked() { m_lockPanel->presetOfCheckedRadio(); }
void FormSystemLockA::on_radioButton_clicked() { m_lockPanel->presetOfCheckedRadio(); }

void FormSystemLockA::on_btnclose_clicked()
{
    hide();
}

void FormSystemLockA::on_btn_unlock_clicked()
{
    m_lockPanel->unlock(UnlockSteps);
}

void FormSystemLockA::on_btn_lock_clicked()
{
    m_lockPanel->lock(LockRequestSteps);
}

void FormSystemLockA::onRefresh(int cmd, int, int)
{
    // Other refreshes are ignored, so the flags stay as the last Connected refresh left them.
    if (cmd != RefreshCode::Connected)
        return;
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    m_lockA = status[StatusRecord::LockFlagsA];
    m_lockB = status[StatusRecord::LockFlagsB];
    // The panel is given the same two bytes the getters return, so both tell the same state.
    m_lockPanel->showStatus(LockFlags(m_lockA, m_lockB));
}

