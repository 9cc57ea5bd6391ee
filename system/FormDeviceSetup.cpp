/*
 * Builds the setup page and shows the bytes of its setup block in the form's controls. Tables tie
 * a setup index to a control and its conversion; showIndex looks an index up in them, and
 * applySetupToWidgets runs it over a fixed order once the block is in range. The constructor goes
 * the same way with the default block, so the form must be set up and the block filled before that
 * call. The buttons pass their work to the device, and the power-on recall ends with a program
 * reader shared by all pages.
 */
#include "FormDeviceSetup.h"
#include "FormDeviceSetup_p.h"

#include "CLongFlowGuard.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// PEQ gain maxima: dB = b / 10 + 6.
struct PeqControl
{
    int index;
    QDoubleSpinBox *Ui_Form::*box;
};

const PeqControl kPeqGains[] = {
    {SetupIndex::MicPeqGainMax, &Ui_Form::spinbox_mike_peq_gain},
    {SetupIndex::MusicPeqGainMax, &Ui_Form::spinbox_music_peq_gain},
};

// Integer controls that show the byte itself, or byte - offset.
struct IntControl
{
    int index;
    // A function instead of a member pointer, because a pointer to a member of a derived spin box
    // type does not convert to one of QSpinBox type.
    QSpinBox *(*box)(Ui_Form *ui);
    int offset;
};

// The integer controls are of two classes; reach either as a spin box.
template <auto Member>
QSpinBox *spinBox(Ui_Form *ui)
{
    return ui->*Member;
}

const IntControl kInts[] = {
    {SetupIndex::SurroundMax, &spinBox<&Ui_Form::spinbox_surround_max>, 0},
    {SetupIndex::MusicDetectThreshold, &spinBox<&Ui_Form::spinbox_music_check_threshold>, 0},
    {SetupIndex::MusicDetectTime, &spinBox<&Ui_Form::spinbox_music_check_time>, 0},
    {SetupIndex::MicDetectThreshold, &spinBox<&Ui_Form::spinbox_mike_check_threshold>, 0},
    {SetupIndex::MicDetectTime, &spinBox<&Ui_Form::spinbox_mike_check_time>, 0},
    {SetupIndex::AgcBoostGain, &spinBox<&Ui_Form::spinbox_AGC_Attack_gain>, 0},
    {SetupIndex::AgcCutGain, &spinBox<&Ui_Form::spinbox_AGC_decay_gain>, 0},
    {SetupIndex::AgcLargeThreshold, &spinBox<&Ui_Form::spinbox_AGC_bigsig_thre>, AgcThresholdOffset},
    {SetupIndex::AgcSmallThreshold, &spinBox<&Ui_Form::spinbox_AGC_lowsig_thre>, AgcThresholdOffset},
    {SetupIndex::AgcNoSignalThreshold, &spinBox<&Ui_Form::spinbox_AGC_nosig_thre>, AgcThresholdOffset},
};

struct ComboControl
{
    int index;
    QComboBox *Ui_Form::*combo;
};

const ComboControl kCombos[] = {
    {SetupIndex::MusicInputLine, &Ui_Form::comboBox_music_line_input_select},
    {SetupIndex::MusicSwitchSpeed, &Ui_Form::comboBox_music_start},
    {SetupIndex::MusicInputSignal, &Ui_Form::comboBox_music_spdif},
    {SetupIndex::OperationMode, &Ui_Form::comboBox_sub_mode},
    {SetupIndex::RecallSelection, &Ui_Form::comboBox_program_select},
    {SetupIndex::PowerOnEffect, &Ui_Form::comboBox_init_effect},
    {SetupIndex::SubFollowsMusic, &Ui_Form::comboBox_sub_vol_by_music},
};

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

// Byte 58 gives 5.8 + 6 = 11.8 dB.
double peqGainDb(int b)
{
    return double(float(b) / 10.0f + 6.0f);
}

// Storing and recalling must name the same program, so both buttons use this constant.
constexpr int PowerOnProgram = 46;

FormDeviceSetup::ProgramReader &programReader()
{
    // Starts empty, so callers test it before use.
    static FormDeviceSetup::ProgramReader reader;
    return reader;
}
} // namespace

FormDeviceSetup::FormDeviceSetup(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormDeviceSetup>())
{
    m_ui->setupUi(this);
    // Numbers read with a point and no grouping, whatever the user's locale.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->setLocale(QLocale::c());
    hide();
    m_block = DeviceSetupBlock::pageDefaults();
    m_changeCount.fill(0);
    // Slot i belongs to kLimits[i], so the two must keep the same order; slot 0, for example,
    // starts at 58.
    for (std::size_t i = 0; i < std::size(kLimits); ++i)
        m_lastBroadcast[i] = std::uint8_t(kLimits[i].initial);
    m_ui->comboBox_sub_vol_by_music->setEnabled(false);
    fillLevelList();
    m_ui->comboBox1->hide();
    m_ui->btnsave->hide();
    m_ui->btnopen->hide();
    applySetupToWidgets();
    m_language = 235;
    // The casts give the braced list one element type. The controls are hidden but still exist:
    // showIndex goes on loading comboBox_music_spdif and checkBox_auto_lock.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->spinbox_AGC_attack_time),
                       static_cast<QWidget *>(m_ui->spinbox_AGC_decay_time), static_cast<QWidget *>(m_ui->label_30),
                       static_cast<QWidget *>(m_ui->comboBox_music_spdif), static_cast<QWidget *>(m_ui->reloadprog),
                       static_cast<QWidget *>(m_ui->saveprog), static_cast<QWidget *>(m_ui->THR_mike),
                       static_cast<QWidget *>(m_ui->THR_music), static_cast<QWidget *>(m_ui->THR_center),
                       static_cast<QWidget *>(m_ui->THR_sub), static_cast<QWidget *>(m_ui->checkBox_auto_lock)})
        w->hide();
}

// Defined here, where the generated form class is complete, because the unique_ptr in the header
// sees only its forward declaration and could not delete it there.
FormDeviceSetup::~FormDeviceSetup()
{
}

void FormDeviceSetup::setProgramReader(ProgramReader reader)
{
    programReader() = std::move(reader);
}

void FormDeviceSetup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void FormDeviceSetup::fillLevelList()
{
    // x is in millivolts and grows by about 1 dB per entry. Entry 0 reads 0.8mVrms; entry 43, at
    // about 108.8, is the first above 100 and reads 0.11Vrms.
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

void FormDeviceSetup::showIndex(int index)
{
    // The tables are searched in turn and the first match ends the search. An index found in none
    // of them, other than AutoLock, changes nothing. A MusicMax byte of 61 shows as 61 * 0.5 -
    // 30.5 = 0 dB.
    const int b = m_block.at(index);
    for (const LevelControl &c : kLevels) {
        if (c.index == index) {
            ((*m_ui).*c.box)->setValue(b * 0.5 - c.offset);
            return;
        }
    }
    for (const PeqControl &c : kPeqGains) {
        if (c.index == index) {
            ((*m_ui).*c.box)->setValue(peqGainDb(b));
            return;
        }
    }
    for (const IntControl &c : kInts) {
        if (c.index == index) {
            // A threshold byte of 41 shows as 41 - 61 = -20.
            c.box(m_ui.get())->setValue(b - c.offset);
            return;
        }
    }
    for (const ComboControl &c : kCombos) {
        if (c.index == index) {
            ((*m_ui).*c.combo)->setCurrentIndex(b);
            return;
        }
    }
    if (index == SetupIndex::AutoLock)
        m_ui->checkBox_auto_lock->setChecked(b > 0);
}

void FormDeviceSetup::limitSingDance(double maxDb)
{
    // setMaximum also pulls down a value that is already above the new maximum.
    m_ui->spinbox_sub_sing->setMaximum(maxDb);
    m_ui->spinbox_sub_dance->setMaximum(maxDb);
}

void FormDeviceSetup::applySetupToWidgets()
{
    m_block.bringIntoRange();
    for (int index : kApplyOrder) {
        // SubMax must stay ahead of SingVolume and DanceVolume in kApplyOrder: setValue clamps to
        // the maximum in force, so a 4 dB sing volume shown under an old maximum of 0 dB would end
        // up as 0 dB.
        showIndex(index);
        // The sing and dance volumes are shown within the sub maximum just shown.
        if (index == SetupIndex::SubMax)
            limitSingDance(m_ui->spinbox_sub_max->value());
    }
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
    unsigned char name[30];
    // A local array starts with indeterminate contents, so all 30 bytes are blanked; there is no
    // terminating zero.
    std::fill(std::begin(name), std::end(name), ' ');
    device()->storeProgramOnDevice(PowerOnProgram, name);
}

void FormDeviceSetup::on_reloadprog_clicked()
{
    // Held until the function returns, so it spans both the recall and the read. If it is not
    // acquired, nothing has been changed yet and the click has no effect.
    const CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    device()->setBusyLevel(100);
    // Override cursors stack, so each one needs its restore; a return added before the restore
    // below would leave the busy cursor showing.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    device()->recallProgramOnDevice(PowerOnProgram);
    // The read comes after the recall so that it follows the program change. Calling an empty
    // std::function throws, hence the test.
    if (programReader())
        programReader()(0);
    QApplication::restoreOverrideCursor();
}
