/*
 * Holds the manual and dance flags in m_setup and passes each change on two ways: to the model
 * straight away, and to the unit through m_manual and m_dance. Clicks and applySetupBlock() run
 * the same handlers, so both reach the model. loadModes() goes the other way: it copies the
 * model's record into the page and refreshes the buttons. Handlers write m_setup first, because
 * manualFlag() and danceFlag() read it to supply the value sent.
 */
#include "FormMainVol.h"

#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageRow.h"
#include "RefreshCode.h"
#include "SetSwitch.h"
#include "WindowContext.h"
#include "TypedEntry.h"

#include "ui_FormMainVol.h"

#include <QLocale>

namespace {
using U = Ui::FormMainVol;

// The mode flags, each a setup byte of its own.
constexpr PageRow kManual = PageRow().sends(&IDEVICE::setSetupByte, SetupIndex::ManualFlag);
constexpr PageRow kDance = PageRow().sends(&IDEVICE::setSetupByte, SetupIndex::DanceFlag);

// Texts the page sets in code; the form's own texts are placeholders.
constexpr PageRow kTexts[] = {
    PageRow().text(formPart<&U::label1>, "音乐输入音量", "Music Input Vol"),
    PageRow().text(formPart<&U::label2>, "左音量", "Left Vol"),
    PageRow().text(formPart<&U::label3>, "右音量", "Right Vol"),
    PageRow().text(formPart<&U::btn_input_mute>, "静音", "Mute"),
    PageRow().text(formPart<&U::btn_left_mute>, "静音", "Mute"),
    PageRow().text(formPart<&U::btn_right_mute>, "静音", "Mute"),
};

} // namespace

FormMainVol::FormMainVol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormMainVol>())
    , m_setSwitch(WindowContext::of(parent).setSwitch())
{
    m_ui->setupUi(this);
    // Numbers read with a point and no grouping, whatever the user's locale.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>()) {
        box->setLocale(QLocale::c());
        TypedEntry::attach(box);
    }
    // Both values must be built before loadModes(), which loads the flags into them; assigning
    // them afterwards would replace what was loaded.
    m_manual = kManual.editedValue(device());
    m_dance = kDance.editedValue(device());
    loadModes();
    applyLocks();
}

FormMainVol::~FormMainVol()
{
}

void FormMainVol::onTimeOut()
{
    tick();
}

void FormMainVol::loadModes()
{
    unsigned char record[SetupIndex::PageCount] = {};
    device()->setupRecord(record);
    for (int i = 0; i < SetupIndex::PageCount; ++i)
        m_setup.set(i, record[i]);
    // Taken in with load() rather than as an edit: unlike a click, this path calls neither
    // setManualMode() nor setDanceMode() and does not emit changedance().
    m_manual.load(manualFlag());
    m_dance.load(danceFlag());
    showModes();
}

void FormMainVol::showModes()
{
    // setChecked() does not emit clicked(), so showing the modes here cannot start the click
    // handlers.
    if (manualFlag()) {
        m_ui->pushButtonman->setChecked(true);
        m_ui->pushButtonauto->setChecked(false);
        m_ui->pushButtonsing->setEnabled(true);
        m_ui->pushButtondance->setEnabled(true);
        showSingDance();
    } else {
        showAutomatic();
    }
}

// The dance flag in m_setup stays as it was, so a later click on manual can show the last sing or
// dance choice again.
void FormMainVol::showAutomatic()
{
    m_ui->pushButtonauto->setChecked(true);
    m_ui->pushButtonman->setChecked(false);
    m_ui->pushButtonsing->setChecked(false);
    m_ui->pushButtondance->setChecked(false);
    m_ui->pushButtonsing->setEnabled(false);
    m_ui->pushButtondance->setEnabled(false);
}

void FormMainVol::showSingDance()
{
    const bool dance = danceFlag() != 0;
    m_ui->pushButtondance->setChecked(dance);
    m_ui->pushButtonsing->setChecked(!dance);
}

void FormMainVol::setManual(bool manual)
{
    m_setup.set(SetupIndex::ManualFlag, manual ? 1 : 0);
    m_manual.editAgain(manualFlag(), *device());
    device()->setManualMode(manual);
}

void FormMainVol::on_pushButtonauto_clicked()
{
    showAutomatic();
    setManual(false);
}

void FormMainVol::on_pushButtonman()
{
    m_ui->pushButtonman->setChecked(true);
    m_ui->pushButtonsing->setEnabled(true);
    m_ui->pushButtondance->setEnabled(true);
    m_ui->pushButtonauto->setChecked(false);
    setManual(true);
}

void FormMainVol::on_pushButtonman_clicked()
{
    // Only the manual flag is sent. The dance flag is shown as kept, with no changedance(), since
    // the set itself has not changed.
    on_pushButtonman();
    showSingDance();
}

// A click on the mode already in use skips only flushEdits(); the model call, the broadcast, the
// signal and the send still run.
void FormMainVol::singDanceClicked(bool dance)
{
    m_ui->pushButtondance->setChecked(dance);
    m_ui->pushButtonsing->setChecked(!dance);
    m_setup.set(SetupIndex::DanceFlag, dance ? 1 : 0);
    // Edits still waiting in the set in use go out while it is the unit's
    // (the pages send theirs as they hear of the change); the switch follows
    // them at once, ahead of any edit of the new set.
    if ((device()->danceMode() != 0) != dance)
        m_setSwitch->flushEdits();
    // The model learns the mode before changedance() is emitted, because a page reloading in that
    // slot asks the model which set is in force.
    device()->setDanceMode(dance);
    device()->setSelectedBand(0);
    device()->broadcastRefresh(RefreshCode::CurveData, device()->currentChannel(), 0);
    emit changedance();
    // Comes after the signal, so that edits the pages send from their slots are queued ahead of
    // the flag that switches the set.
    m_dance.editNow(danceFlag(), *device());
}

void FormMainVol::on_pushButtonsing_clicked()
{
    singDanceClicked(false);
}

void FormMainVol::on_pushButtondance_clicked()
{
    singDanceClicked(true);
}

void FormMainVol::applySetupBlock(DeviceSetupBlock block)
{
    m_setup = block;
    m_manual.load(manualFlag());
    m_dance.load(danceFlag());
    // With manual 1 and dance 0, manual mode is set first and then the sing handler runs. With
    // manual 0 only the automatic handler runs, and the dance byte is just kept in m_setup and
    // m_dance.
    if (block.at(SetupIndex::ManualFlag)) {
        on_pushButtonman();
        if (block.at(SetupIndex::DanceFlag))
            on_pushButtondance_clicked();
        else
            on_pushButtonsing_clicked();
    } else {
        on_pushButtonauto_clicked();
    }
}

void FormMainVol::applyTexts()
{
    PageRow::showTexts(kTexts, m_ui.get(), device()->language() != 0);
}

void FormMainVol::applyLocks()
{
    // Disabling the group keeps mouse, keys and wheel off all its controls.
    m_ui->groupBox_3->setEnabled(!LockFlags::current(*device()).isLocked(LockGroup::MusicVolume));
}

void FormMainVol::tick()
{
    // The constructor writes no texts, so the form's placeholders stand until a tick gets here.
    if (m_shownLanguage.changed(device()->language()))
        applyTexts();
    m_manual.tick(*device());
    m_dance.tick(*device());
}

void FormMainVol::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    case RefreshCode::ProgramImageLoaded:
        loadModes();
        break;
    case RefreshCode::SetupValueChanged:
        // arg2 names the limit and arg1 is its new value. Qt pulls a value above the new maximum
        // down to it: a slider at 61 drops to 50 when arg1 is 50.
        if (arg2 == SetupLimit::SubMax) {
            m_ui->spinbox_input_gain->setRange(0, arg1);
            m_ui->slider_input_gain->setRange(0, arg1);
        }
        break;
    default:
        break;
    }
}
