/*
 * Builds the setup page, shows its copy of the setup block and answers its buttons. The
 * constructor starts from the default block, binds the controls and shows the block through
 * applySetupToWidgets, the same path a caller uses after replacing the block. Values go from
 * m_block through m_controls into the widgets. The read, store and recall buttons hand their work
 * to the device.
 */
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include "CLongFlowGuard.h"
#include "EditedControls.h"
#include "WindowContext.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

#include <algorithm>

namespace {
// What is shown when the block is applied, in this order. The surround
// maximum and the AGC bytes are not loaded into their controls.
constexpr int kApplyOrder[] = {
    SetupIndex::MicMax, SetupIndex::MusicMax, SetupIndex::SubMax, SetupIndex::CentreMax,
    SetupIndex::SingVolume, SetupIndex::DanceVolume, SetupIndex::OperationMode,
    SetupIndex::RecallSelection, SetupIndex::PowerOnEffect, SetupIndex::MusicSwitchSpeed,
    SetupIndex::MusicInputLine, SetupIndex::MusicInputSignal, SetupIndex::EffectMax,
    SetupIndex::MusicDetectThreshold, SetupIndex::MusicDetectTime, SetupIndex::MicDetectThreshold,
    SetupIndex::MicDetectTime, SetupIndex::AutoLock, SetupIndex::SubFollowsMusic,
    SetupIndex::MicPeqGainMax, SetupIndex::MusicPeqGainMax,
};

constexpr int PowerOnProgram = 46;
} // namespace

FormDeviceSetup::FormDeviceSetup(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormDeviceSetup>())
{
    m_ui->setupUi(this);
    // Numbers read with a point and no grouping, whatever the user's locale.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->setLocale(QLocale::c());
    // A child hidden explicitly stays hidden when its parent is shown, so the page waits for its
    // own show.
    hide();
    m_block = DeviceSetupBlock::pageDefaults();
    // Comes after setupUi, because each edited value starts from what its control shows, and
    // before applySetupToWidgets, which uses the m_controls pointers set here.
    bindEdits();
    for (std::size_t i = 0; i < std::size(kLimits); ++i)
        m_lastBroadcast[i] = std::uint8_t(kLimits[i].initial);
    m_ui->comboBox_sub_vol_by_music->setEnabled(false);
    fillLevelList();
    m_ui->comboBox1->hide();
    m_ui->btnsave->hide();
    m_ui->btnopen->hide();
    applySetupToWidgets();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->spinbox_AGC_attack_time),
                       static_cast<QWidget *>(m_ui->spinbox_AGC_decay_time), static_cast<QWidget *>(m_ui->label_30),
                       static_cast<QWidget *>(m_ui->comboBox_music_spdif), static_cast<QWidget *>(m_ui->reloadprog),
                       static_cast<QWidget *>(m_ui->saveprog), static_cast<QWidget *>(m_ui->THR_mike),
                       static_cast<QWidget *>(m_ui->THR_music), static_cast<QWidget *>(m_ui->THR_center),
                       static_cast<QWidget *>(m_ui->THR_sub), static_cast<QWidget *>(m_ui->checkBox_auto_lock)})
        w->hide();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
FormDeviceSetup::~FormDeviceSetup()
{
}

void FormDeviceSetup::setProgramReader(ProgramReader reader)
{
    m_programReader = std::move(reader);
}

void FormDeviceSetup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

// Each entry is the one before times about 1.122, roughly 1 dB more. x counts millivolts: entry 42
// reads "97.0mVrms", and entry 43, about 108.8, passes 100 and reads "0.11Vrms".
void FormDeviceSetup::fillLevelList()
{
    float x = 0.775f;
    for (int i = 0; i < 75; ++i) {
        if (x > 100.0f)
            m_ui->comboBox1->addItem(QString::number(double(x / 1000.0f), 'f', 2) + QStringLiteral("Vrms"));
        else
            m_ui->comboBox1->addItem(QString::number(double(x), 'f', 1) + QStringLiteral("mVrms"));
        x = float(double(x) * 1.1218506642235455);
    }
}

// --- showing the block -------------------------------------------------------

void FormDeviceSetup::applySetupToWidgets()
{
    // Done first, since the sub maximum used as a limit below and every byte shown come from the
    // corrected block.
    m_block.bringIntoRange();
    // The sing and dance volumes are shown within the sub maximum.
    limitSingDance(m_block.at(SetupIndex::SubMax));
    for (int index : kApplyOrder)
        m_controls[std::size_t(index)]->load(m_block.at(index));
    // The maxima are taken from m_values, not from the block, so this follows the loads.
    followMaxima();
}

// --- buttons -----------------------------------------------------------------

void FormDeviceSetup::on_btnread_clicked()
{
    device()->readSetupBlock();
}

void FormDeviceSetup::on_btnclose_clicked()
{
    hide();
}

void FormDeviceSetup::on_saveprog_clicked()
{
    // The name is 30 spaces with no terminating zero, so it must not be treated as a C string.
    unsigned char name[30];
    std::fill(std::begin(name), std::end(name), ' ');
    device()->storeProgramOnDevice(PowerOnProgram, name);
}

void FormDeviceSetup::on_reloadprog_clicked()
{
    const CLongFlowGuard guard(device());
    // Leaves before the busy level and cursor are touched, so nothing needs undoing.
    if (!guard.acquired())
        return;
    device()->setBusyLevel(100);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    device()->recallProgramOnDevice(PowerOnProgram);
    if (m_programReader)
        m_programReader(0);
    // Override cursors stack, so each one set needs one restore; a return added in between would
    // leave the busy cursor on.
    QApplication::restoreOverrideCursor();
}
