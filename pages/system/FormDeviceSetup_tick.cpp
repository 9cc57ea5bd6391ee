// The setup page's tick (announced maxima, pending bytes, language texts)
// and its refreshes (status, lock covers, the unit's setup read).
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include "EditedControls.h"
#include "LockFlags.h"
#include "PageRow.h"
#include "RefreshCode.h"
#include "StatusRecord.h"

#include <algorithm>

namespace {
// The order in which pending bytes go out on the tick.
constexpr int kSendOrder[] = {0, 28, 29, 6, 7, 8, 9, 10, 1, 2, 11, 12, 3, 4, 13,
                              14, 15, 5, 16, 17, 27, 18, 19, 20, 21, 22, 23, 24, 25, 26};
// This checks the number of entries and not that they differ, so the list has to stay a
// permutation of 0 to PageCount - 1. An index entered twice would still compile while another byte
// never got its turn.
static_assert(std::size(kSendOrder) == SetupIndex::PageCount, "every edited byte has its turn");

// Texts of labels, group titles and buttons.
using U = Ui_Form;
// Each row ties a form member to its Chinese and English text, in that order. Combo boxes need a
// text per item, so they have their own table below.
constexpr PageRow kTexts[] = {
    PageRow().text(formPart<&U::label_5>, "设备设置", "configuration"),
    PageRow().text(formPart<&U::groupBox_4>, "音乐", "Music"),
    PageRow().text(formPart<&U::groupBox_mike>, "话筒", "Mike"),
    PageRow().text(formPart<&U::groupBox_8>, "中置", "Center"),
    PageRow().text(formPart<&U::groupBox_9>, "环绕", "Surround"),
    PageRow().text(formPart<&U::groupBox_2>, "超低音", "Subwoofer"),
    PageRow().text(formPart<&U::label_mike_max>, "最大音量", "MaxVol"),
    PageRow().text(formPart<&U::label_music_max>, "最大音量", "MaxVol"),
    PageRow().text(formPart<&U::label_cent_max>, "最大音量", "MaxVol"),
    PageRow().text(formPart<&U::label_surround_max>, "最大音量", "MaxVol"),
    PageRow().text(formPart<&U::label_sub_max>, "最大音量", "MaxVol"),
    PageRow().text(formPart<&U::label_music_init>, "初始音量", "InitVol"),
    PageRow().text(formPart<&U::label_mike_init>, "初始音量", "InitVol"),
    PageRow().text(formPart<&U::label_cent_init>, "初始音量", "InitVol"),
    PageRow().text(formPart<&U::label_surround_init>, "初始音量", "InitVol"),
    PageRow().text(formPart<&U::label_sub_init>, "初始音量", "InitVol"),
    PageRow().text(formPart<&U::label_music_line>, "输入线路", "InputLine"),
    PageRow().text(formPart<&U::label_music_start>, "切换速度", "AudioSpeed"),
    PageRow().text(formPart<&U::label_30>, "输入信号", "InputSignal"),
    PageRow().text(formPart<&U::label_music_check_threshold>, "检测阀值", "CheckThreshold"),
    PageRow().text(formPart<&U::label_mike_check_threshold>, "检测阀值", "CheckThreshold"),
    PageRow().text(formPart<&U::label_music_check_time>, "检测时间", "CheckTime"),
    PageRow().text(formPart<&U::label_mike_check_time>, "检测时间", "CheckTime"),
    PageRow().text(formPart<&U::label_effect_max>, "效果最大音量", "EffectMaxVol"),
    PageRow().text(formPart<&U::label_effect_init>, "效果初始音量", "EffectIniVol"),
    PageRow().text(formPart<&U::label_sub_sing>, "演唱音量", "Sing Vol"),
    PageRow().text(formPart<&U::label_sub_dance>, "热舞音量", "DISC Vol"),
    PageRow().text(formPart<&U::label_sub_mode>, "操作", "Operation"),
    PageRow().text(formPart<&U::label_program_select>, "程式调用选择", "Remote_rcall"),
    PageRow().text(formPart<&U::label_init_effect>, "开机效果", "EffectIni"),
    PageRow().text(formPart<&U::reloadprog>, "调用预设效果", "LoadEffect"),
    PageRow().text(formPart<&U::saveprog>, "存储预设效果", "SaveEffect"),
    PageRow().text(formPart<&U::checkBox_auto_lock>, "自动上锁", "Auto Lock"),
    PageRow().text(formPart<&U::btnopen>, "从电脑装载文件", "Open"),
    PageRow().text(formPart<&U::btnsave>, "存储到电脑", "Save"),
    PageRow().text(formPart<&U::btnread>, "读", "Read"),
};

// Texts stand in item order: the first string of either list belongs to item 0. The combo is a
// pointer to member, so the table needs no page to exist and is applied to a form in updateTexts.
struct ComboTexts
{
    QComboBox *Ui_Form::*combo;
    std::initializer_list<const char *> chinese;
    std::initializer_list<const char *> english;
};

// An initializer_list does not own its strings' array. Here the arrays live as long as this static
// table; an entry built inside a function and kept afterwards would dangle.
const ComboTexts kComboTexts[] = {
    {&Ui_Form::comboBox_music_start, {"渐变", "立即"}, {"gradually", "immediately"}},
    {&Ui_Form::comboBox_music_spdif, {"模拟", "同轴", "光纤"}, {"Analog", "S/PDIF", "OPTICAL"}},
    {&Ui_Form::comboBox_sub_mode, {"自动", "手动"}, {"Auto", "Manual"}},
    {&Ui_Form::comboBox_program_select, {"预置", "用户"}, {"Preset", "User"}},
    {&Ui_Form::comboBox_init_effect,
     {"关机前状态", "用户程式1", "用户程式2", "用户程式3", "用户程式4"},
     {"Auto Save", "User 1", "User 2", "User 3", "User 4"}},
};

constexpr int StatusSignalChoice = 60; // non-zero: the unit has a choice of input signal
} // namespace

// --- tick and refreshes ------------------------------------------------------

void FormDeviceSetup::sendChangedSetup()
{
    // m_lastBroadcast runs parallel to kLimits by position, so reordering the table moves the
    // meaning of its slots. With 61 last announced for SubMax, a byte of 55 is announced once, and
    // later passes find 55 and skip it.
    for (std::size_t i = 0; i < std::size(kLimits); ++i) {
        const LimitAnnouncement &limit = kLimits[i];
        const std::uint8_t b = std::uint8_t(m_block.at(limit.index));
        if (b == m_lastBroadcast[i])
            continue;
        // Recorded before the test for a negative code, so the surround maximum is remembered too
        // although nothing is announced for it.
        m_lastBroadcast[i] = b;
        if (limit.which < 0)
            continue;
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, b, limit.which);
        if (limit.peqGain) {
            // The model gets the new maximum before CurveData is announced, so that curves redrawn
            // on that refresh find it in place.
            device()->setSetupByteChecked(limit.index, b);
            device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
        }
        if (limit.index == SetupIndex::SubMax)
            limitSingDance(m_values[SetupIndex::SubMax].value());
    }
    // Runs after the maxima, so anything the limiting above changes among the page's values is met
    // in this same pass. The order is that of kSendOrder, not of the byte numbers.
    for (int index : kSendOrder)
        m_values[std::size_t(index)].tick(*device());
}

// Edits are looked at on each tick, but the texts are set again only when the language differs
// from the one last shown.
void FormDeviceSetup::onTimeOut()
{
    sendChangedSetup();
    if (m_shownLanguage.changed(device()->language()))
        updateTexts();
}

void FormDeviceSetup::updateTexts()
{
    const bool chinese = device()->language() != 0;
    PageRow::showTexts(kTexts, m_ui.get(), chinese);
    for (const ComboTexts &c : kComboTexts) {
        QComboBox *combo = (*m_ui).*c.combo;
        const auto &texts = chinese ? c.chinese : c.english;
        int i = 0;
        for (const char *text : texts) {
            // Items are renamed in place instead of being cleared and refilled, which keeps the
            // current index. Texts beyond the existing items are passed over: a combo with two
            // items takes the first two of three.
            if (i < combo->count())
                combo->setItemText(i, QString::fromUtf8(text));
            ++i;
        }
    }
}

// Works from one copy of the status record, so the input signal choice and the lock covers reflect
// the same moment.
void FormDeviceSetup::applyStatus()
{
    // Zeroed first, so a byte the call does not fill reads as 0; for StatusSignalChoice that hides
    // the input signal label and its combo.
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    const bool signalChoice = status[StatusSignalChoice] != 0;
    m_ui->label_30->setVisible(signalChoice);
    m_ui->comboBox_music_spdif->setVisible(signalChoice);
    const LockFlags flags = LockFlags::fromRecord(status);
    // Each row joins a cover, the group beneath it and the lock that governs both. The surround
    // group, groupBox_9, has no row, so its state is not touched here.
    const struct {
        QWidget *cover;
        QWidget *group;
        LockGroup lock;
    } covers[] = {
        {m_ui->THR_mike, m_ui->groupBox_mike, LockGroup::MicParameters},
        {m_ui->THR_music, m_ui->groupBox_4, LockGroup::MusicParameters},
        {m_ui->THR_sub, m_ui->groupBox_2, LockGroup::SubParameters},
        {m_ui->THR_center, m_ui->groupBox_8, LockGroup::CentreParameters},
    };
    for (const auto &c : covers) {
        const bool locked = flags.isLocked(c.lock);
        c.cover->setVisible(locked);
        // The cover only hides the group; disabling it also keeps keys and wheel off.
        c.group->setEnabled(!locked);
    }
}

void FormDeviceSetup::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyStatus();
        break;
    case RefreshCode::SetupBlockRead: {
        // Ends the wait in readUnitBeforeSave, which polls this mark every 20 ms for up to 1500 ms
        // and then saves m_block.
        device()->replyMark().set(ReplyMark::Arrived);
        unsigned char record[SetupIndex::PageCount] = {};
        device()->setupRecord(record);
        // Only the page's bytes are taken, 0 to 29 with PageCount at 30. Whatever m_block holds
        // past them stays, and a later save writes it along with the rest.
        for (int i = 0; i < SetupIndex::PageCount; ++i)
            m_block.set(i, record[i]);
        applySetupToWidgets();
        break;
    }
    case RefreshCode::SetupValueChanged:
        // For this refresh arg2 tells which value changed and arg1 carries the value, as in the
        // broadcasts of sendChangedSetup. The File... codes that loadSetupFile announces have no
        // case here.
        switch (arg2) {
        case SetupLimit::SubMax:
            limitSingDance(arg1);
            break;
        case SetupLimit::SubSingVolume:
        case SetupLimit::SubDanceVolume:
        case SetupLimit::SubMode:
            // One formula serves three codes, so the SetupLimit codes for sing, dance and mode
            // must run in step with the block indices from SingVolume on: a code one above
            // SubSingVolume lands at SingVolume + 1. The mask keeps the low byte, so 300 would be
            // stored as 44. Only the block is updated, not the widgets.
            m_block.set(SetupIndex::SingVolume + (arg2 - SetupLimit::SubSingVolume), arg1 & 0xFF);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}
