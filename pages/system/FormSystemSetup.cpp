#include "FormSystemSetup.h"

#include "ReplyMark.h"
#include "CHEXSpinBox.h"
#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "LockPanel.h"
#include "ProtocolCommandTable.h"
#include "RefreshCode.h"
#include "WindowContext.h"
#include "StatusRecord.h"
#include "TableFile.h"
#include "TypedEntry.h"
#include "WarningBox.h"
#include "WriteConfirmation.h"

#include "ui_FormSystemSetup.h"

#include <QCheckBox>

namespace {
bool chinese(IDEVICE &device)
{
    return device.language() != 0;
}

using G = LockGroup;
// The lock tab's flag boxes. The effect volume box is read by lock but no
// preset and no status refresh touches it.
constexpr LockBox LockBoxes[] = {
    LockBox::flag("checkBox", G::MicVolume),
    LockBox::flag("checkBox_2", G::MicParameters),
    LockBox::flag("checkBox_3", G::EffectParameters),
    LockBox::flag("checkBox_4", G::FeedbackSuppression),
    LockBox::flag("checkBox_5", G::Programs),
    LockBox::unshownFlag("checkBox_6", G::EffectVolume),
    LockBox::flag("checkBox_10", G::MusicVolume),
    LockBox::flag("checkBox_11", G::MusicParameters),
    LockBox::flag("checkBox_12", G::MusicPitch),
    LockBox::flag("checkBox_14", G::SubVolume),
    LockBox::flag("checkBox_15", G::SubParameters),
    LockBox::flag("checkBox_16", G::CentreVolume),
    LockBox::flag("checkBox_17", G::CentreParameters),
};

constexpr LockSteps TabSteps{true, 180, 2};

// The page's sends, each kept under its own key when the full queue refuses it.
enum SendKey : long { IrWrite, IrRead, Rs232Write, Rs232Read };
}

FormSystemSetup::FormSystemSetup(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormSystemSetup>())
    , m_sends(WindowContext::of(parent).sendLine())
{
    m_ui->setupUi(this);
    hide();
    // Worked out from the user code, never typed; still a value the user
    // reads and copies, so it is shown as legibly as the others.
    m_ui->spinbox_des_user->setReadOnly(true);
    m_lockA = 0;
    m_lockB = 0;
    m_lockPanel = std::make_unique<LockPanel>(this, device(), LockBoxes, int(std::size(LockBoxes)));
    // The flag boxes lie outside the shown area: the presets are the only
    // way to choose, so keyboard focus must not reach them either.
    for (const LockBox &b : LockBoxes)
        m_lockPanel->box(b.name)->setFocusPolicy(Qt::NoFocus);
    m_ui->btn_unlock->hide();
    // The code boxes by name, found in one walk over the page.
    m_named = NamedChildren(this);
    // A code counts once typed whole: Return, leaving the box or a step.
    for (const CodeTableLayout *layout : {&IrKeyTable::layout(), &Rs232CommandTable::layout()})
        for (int i = 0; i < layout->keyCount; ++i)
            TypedEntry::attach(codeBox(layout->keys[i].control));
    rs232TableToWidgets();
    irTableToWidgets();
    m_ui->comm_edit->setEnabled(false);
    // A table the unit did not confirm is named, and the page reads back
    // what the unit holds (the infrared answer reloads the RS-232 tab too,
    // so that one is read after it).
    const auto unconfirmed = [this](const char *zh, const char *en, bool infrared) {
        return [this, zh, en, infrared] {
            if (infrared)
                device()->readIrKeyTable();
            device()->readRs232Table();
            const bool chinese = device()->language() != 0;
            showWarning(this, chinese ? QStringLiteral("下载") : QStringLiteral("Download"),
                        QString::fromUtf8(chinese ? zh : en));
        };
    };
    m_irSent = new WriteConfirmation(*device(), ProtocolCommand::IrTableWrite,
                                     unconfirmed("红外表未能发送到机器.", "The infrared table was not sent to the unit.", true),
                                     this);
    m_rs232Sent = new WriteConfirmation(
        *device(), ProtocolCommand::Rs232TableWrite, unconfirmed("RS-232表未能发送到机器.", "The RS-232 table was not sent to the unit.", false),
        this);
}

FormSystemSetup::~FormSystemSetup()
{
}

CHEXSpinBox *FormSystemSetup::codeBox(const char *name) const
{
    return m_named.find<CHEXSpinBox>(QLatin1String(name));
}

void FormSystemSetup::tableToWidgets(const CodeTable &table, const CodeTableLayout &layout)
{
    for (int i = 0; i < layout.keyCount; ++i)
        if (CHEXSpinBox *box = codeBox(layout.keys[i].control); box && !TypedEntry::isTyping(box))
            box->setValue(table[layout.keys[i].byte]); // also when equal: a new box has no text yet
}

void FormSystemSetup::widgetsToTable(CodeTable &table, const CodeTableLayout &layout) const
{
    for (int i = 0; i < layout.keyCount; ++i)
        if (const CHEXSpinBox *box = codeBox(layout.keys[i].control))
            table[layout.keys[i].byte] = std::uint8_t(box->value());
}

void FormSystemSetup::irTableToWidgets()
{
    tableToWidgets(irKeys, IrKeyTable::layout());
    // Also when the user code did not change, so a new page shows FF.
    on_spinbox_IR1_valueChanged(m_ui->spinbox_IR1->value());
}

void FormSystemSetup::widgetsToIrTable()
{
    widgetsToTable(irKeys, IrKeyTable::layout());
}

void FormSystemSetup::rs232TableToWidgets()
{
    tableToWidgets(rs232Commands, Rs232CommandTable::layout());
}

void FormSystemSetup::widgetsToRs232Table()
{
    widgetsToTable(rs232Commands, Rs232CommandTable::layout());
}

bool FormSystemSetup::checkCodes(const CodeTable &table, const CodeTableLayout &layout)
{
    const bool zh = chinese(*device());
    const QString list = table.sharedCodeList(layout, zh);
    if (list.isEmpty())
        return true;
    showWarning(this, QString::fromUtf8(zh ? layout.titleZh : layout.titleEn),
                (zh ? QStringLiteral("数据出错.") : QStringLiteral("Data is wrong.")) + list);
    return false;
}

bool FormSystemSetup::checkIrCodes()
{
    return checkCodes(irKeys, IrKeyTable::layout());
}

bool FormSystemSetup::checkRs232Codes()
{
    return checkCodes(rs232Commands, Rs232CommandTable::layout());
}

bool FormSystemSetup::saveTable(const CodeTable &table, const CodeTableLayout &layout)
{
    return TableFile::save(this, table, layout);
}

bool FormSystemSetup::loadTable(CodeTable &table, const CodeTableLayout &layout)
{
    return TableFile::load(this, table, layout);
}

bool FormSystemSetup::saveIrFile() { return saveTable(irKeys, IrKeyTable::layout()); }
bool FormSystemSetup::loadIrFile() { return loadTable(irKeys, IrKeyTable::layout()); }
bool FormSystemSetup::saveRs232File() { return saveTable(rs232Commands, Rs232CommandTable::layout()); }
bool FormSystemSetup::loadRs232File() { return loadTable(rs232Commands, Rs232CommandTable::layout()); }

void FormSystemSetup::showLockState()
{
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    m_lockA = status[StatusRecord::LockFlagsA];
    m_lockB = status[StatusRecord::LockFlagsB];
    m_lockPanel->showStatus(LockFlags(m_lockA, m_lockB));
}

void FormSystemSetup::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        showLockState();
        break;
    case RefreshCode::IrTableRead:
        device()->replyMark().set(ReplyMark::Arrived);
        device()->irKeyTable(irKeys.data());
        irTableToWidgets();
        [[fallthrough]]; // the unit's answer reloads the RS-232 tab too
    case RefreshCode::Rs232TableRead:
        device()->replyMark().set(ReplyMark::Arrived);
        device()->rs232Table(rs232Commands.data());
        rs232TableToWidgets();
        break;
    default:
        break;
    }
}

void FormSystemSetup::on_radioButton_3_clicked() { m_lockPanel->presetOfCheckedRadio(); }
void FormSystemSetup::on_radioButton_2_clicked() { m_lockPanel->presetOfCheckedRadio(); }
void FormSystemSetup::on_radioButton_clicked() { m_lockPanel->presetOfCheckedRadio(); }
void FormSystemSetup::on_btn_unlock_clicked() { m_lockPanel->unlock(TabSteps); }
void FormSystemSetup::on_btn_lock_clicked() { m_lockPanel->lock(TabSteps); }

void FormSystemSetup::on_spinbox_IR1_valueChanged(int value)
{
    m_ui->spinbox_des_user->setValue(255 - value);
}

void FormSystemSetup::on_btnclose_clicked()
{
    hide();
}

void FormSystemSetup::onTimeOut()
{
    m_sends.tick(*device());
}

void FormSystemSetup::on_btn_read_rs232_clicked()
{
    m_sends.send(Rs232Read, [this] { return device()->readRs232Table() != 0; }, *device());
}

void FormSystemSetup::on_btn_down_rs232_clicked()
{
    widgetsToRs232Table();
    if (!checkRs232Codes())
        return;
    // The table as it is now goes out, also when a later tick takes it.
    m_sends.send(
        Rs232Write,
        [this, table = rs232Commands] {
            m_rs232Sent->expect();
            return device()->setRs232Table(table.data()) != 0;
        },
        *device());
}

void FormSystemSetup::on_btn_save_rs232_clicked()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    widgetsToRs232Table();
    if (checkRs232Codes())
        saveRs232File();
}

void FormSystemSetup::on_btn_open_rs232_clicked()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    if (loadRs232File())
        rs232TableToWidgets();
}

void FormSystemSetup::on_btn_filesave_clicked()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    widgetsToIrTable();
    if (checkIrCodes())
        saveIrFile();
}

void FormSystemSetup::on_btn_fileopen_clicked()
{
    CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    if (loadIrFile())
        irTableToWidgets();
}

void FormSystemSetup::on_btn_read_clicked()
{
    m_sends.send(IrRead, [this] { return device()->readIrKeyTable() != 0; }, *device());
}

void FormSystemSetup::on_btn_down_clicked()
{
    widgetsToIrTable();
    if (!checkIrCodes())
        return;
    m_sends.send(
        IrWrite,
        [this, table = irKeys] {
            m_irSent->expect();
            return device()->setIrKeyTable(table.data()) != 0;
        },
        *device());
}
