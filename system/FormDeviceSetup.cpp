#include "FormDeviceSetup.h"

#include "ByteImageFile.h"
#include "CHALDENQ.h"
#include "CLongFlowGuard.h"
#include "FileDialogs.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PagePointers.h"
#include "RefreshCode.h"
#include "StatusRecord.h"
#include "delayMs.h"
#include "programs/FormProg.h"

#include "ui_FormDeviceSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
IDEVICE *device()
{
    return appObject->device;
}

using Ui_Form = Ui::FormDeviceSetup;

const char *const setupFileFilter = "device Files (*.yvf)";

// Half-dB level controls: shown dB = b * 0.5 - offset.
struct LevelControl
{
    int index;
    QDoubleSpinBox *Ui_Form::*box;
    double offset;
};

constexpr double M30 = 30.5;
constexpr double M25 = 25.5;
constexpr double M20 = 20.5;

const LevelControl kLevels[] = {
    {SetupIndex::MusicMax, &Ui_Form::spinbox_music_max, M30},
    {SetupIndex::MicMax, &Ui_Form::spinbox_mike_max, M25},
    {SetupIndex::EffectMax, &Ui_Form::spinbox_effect_max, M30},
    {SetupIndex::CentreMax, &Ui_Form::spinbox_cent_max, M30},
    {SetupIndex::SubMax, &Ui_Form::spinbox_sub_max, M20},
    {SetupIndex::SingVolume, &Ui_Form::spinbox_sub_sing, M20},
    {SetupIndex::DanceVolume, &Ui_Form::spinbox_sub_dance, M20},
};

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
    QSpinBox *(*box)(Ui_Form *ui);
    int offset;
};

// The integer controls are of two classes; reach either as a spin box.
template <auto Member>
QSpinBox *spinBox(Ui_Form *ui)
{
    return ui->*Member;
}

constexpr int AgcThresholdOffset = 61;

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

// Maxima announced to the other pages when their byte changes, in the tick's
// order, with the value last announced at start. A -1 code announces nothing.
struct LimitAnnouncement
{
    int index;
    int which;
    int initial;
    bool peqGain; // also limits the model's PEQ band gains and redraws the curves
};

constexpr LimitAnnouncement kLimits[] = {
    {SetupIndex::MusicPeqGainMax, SetupLimit::MusicPeqGainMax, 58, true},
    {SetupIndex::MicPeqGainMax, SetupLimit::MicPeqGainMax, 28, true},
    {SetupIndex::SubMax, SetupLimit::SubMax, 61, false},
    {SetupIndex::MicMax, SetupLimit::MicMax, 63, false},
    {SetupIndex::MusicMax, SetupLimit::MusicMax, 61, false},
    {SetupIndex::CentreMax, SetupLimit::CentreMax, 50, false},
    {SetupIndex::SurroundMax, -1, 60, false},
    {SetupIndex::EffectMax, SetupLimit::EffectMax, 61, false},
};
static_assert(std::size(kLimits) == 8, "one last-announced value per limit");

// The order in which pending bytes go out on the tick.
constexpr int kSendOrder[] = {0, 28, 29, 6, 7, 8, 9, 10, 1, 2, 11, 12, 3, 4, 13,
                              14, 15, 5, 16, 17, 27, 18, 19, 20, 21, 22, 23, 24, 25, 26};
static_assert(std::size(kSendOrder) == SetupIndex::PageCount, "every edited byte has its turn");

// The byte a half-dB control value stands for; every step maps back exactly.
int levelByte(double x, double offset)
{
    return int((x + offset) * 2.0);
}

// Worked in single precision, as the scale is defined; every 0.1 dB step maps back.
int peqGainByte(double x)
{
    const float tenths = float(x) * 10.0f;
    return int(tenths - 60.0f);
}

double peqGainDb(int b)
{
    return double(float(b) / 10.0f + 6.0f);
}

// Texts of labels, group titles and buttons; a null English text means the
// same text in both languages.
struct PageText
{
    const char *objectName;
    const char *chinese;
    const char *english;
};

const PageText kTexts[] = {
    {"label_5", "设备设置", "configuration"},
    {"groupBox_4", "音乐", "Music"},
    {"groupBox_mike", "话筒", "Mike"},
    {"groupBox_8", "中置", "Center"},
    {"groupBox_9", "环绕", "Surround"},
    {"groupBox_2", "超低音", "Subwoofer"},
    {"label_mike_max", "最大音量", "MaxVol"},
    {"label_music_max", "最大音量", "MaxVol"},
    {"label_cent_max", "最大音量", "MaxVol"},
    {"label_surround_max", "最大音量", "MaxVol"},
    {"label_sub_max", "最大音量", "MaxVol"},
    {"label_music_init", "初始音量", "InitVol"},
    {"label_mike_init", "初始音量", "InitVol"},
    {"label_cent_init", "初始音量", "InitVol"},
    {"label_surround_init", "初始音量", "InitVol"},
    {"label_sub_init", "初始音量", "InitVol"},
    {"label_music_line", "输入线路", "InputLine"},
    {"label_music_start", "切换速度", "AudioSpeed"},
    {"label_30", "输入信号", "InputSignal"},
    {"label_music_check_threshold", "检测阀值", "CheckThreshold"},
    {"label_mike_check_threshold", "检测阀值", "CheckThreshold"},
    {"label_music_check_time", "检测时间", "CheckTime"},
    {"label_mike_check_time", "检测时间", "CheckTime"},
    {"label_effect_max", "效果最大音量", "EffectMaxVol"},
    {"label_effect_init", "效果初始音量", "EffectIniVol"},
    {"label_sub_sing", "演唱音量", "Sing Vol"},
    {"label_sub_dance", "热舞音量", "DISC Vol"},
    {"label_sub_mode", "操作", "Operation"},
    {"label_program_select", "程式调用选择", "Remote_rcall"},
    {"label_init_effect", "开机效果", "EffectIni"},
    {"reloadprog", "调用预设效果", "LoadEffect"},
    {"saveprog", "存储预设效果", "SaveEffect"},
    {"checkBox_auto_lock", "自动上锁", "Auto Lock"},
    {"btnopen", "从电脑装载文件", "Open"},
    {"btnsave", "存储到电脑", "Save"},
    {"btnread", "读", "Read"},
};

struct ComboTexts
{
    QComboBox *Ui_Form::*combo;
    std::initializer_list<const char *> chinese;
    std::initializer_list<const char *> english;
};

const ComboTexts kComboTexts[] = {
    {&Ui_Form::comboBox_music_start, {"渐变", "立即"}, {"gradually", "immediately"}},
    {&Ui_Form::comboBox_music_spdif, {"模拟", "同轴", "光纤"}, {"Analog", "S/PDIF", "OPTICAL"}},
    {&Ui_Form::comboBox_sub_mode, {"自动", "手动"}, {"Auto", "Manual"}},
    {&Ui_Form::comboBox_program_select, {"预置", "用户"}, {"Preset", "User"}},
    {&Ui_Form::comboBox_init_effect,
     {"关机前状态", "用户程式1", "用户程式2", "用户程式3", "用户程式4"},
     {"Auto Save", "User 1", "User 2", "User 3", "User 4"}},
};

// The AGC detection time's three choices and the bytes they stand for.
constexpr int kAgcDetectBytes[] = {5, 9, 11};
constexpr int AgcDetectOther = 9;

constexpr int PowerOnProgram = 46;
constexpr int StatusSignalChoice = 60; // non-zero: the unit has a choice of input signal

// How long a save waits for the unit's answer to its setup read.
constexpr int SaveReadTimeoutMs = 1500;

FormDeviceSetup::ProgramReader &programReader()
{
    static FormDeviceSetup::ProgramReader reader = [](int program) {
        return progPage ? progPage->readProgramFromUnit(program) : false;
    };
    return reader;
}
} // namespace

FormDeviceSetup::FormDeviceSetup(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormDeviceSetup)
{
    ui->setupUi(this);
    // Numbers read with a point and no grouping, whatever the user's locale.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->setLocale(QLocale::c());
    hide();
    m_block = DeviceSetupBlock::pageDefaults();
    m_changeCount.fill(0);
    for (std::size_t i = 0; i < std::size(kLimits); ++i)
        m_lastBroadcast[i] = std::uint8_t(kLimits[i].initial);
    ui->comboBox_sub_vol_by_music->setEnabled(false);
    fillLevelList();
    ui->comboBox1->hide();
    ui->btnsave->hide();
    ui->btnopen->hide();
    applySetupToWidgets();
    device()->addDispWidget(this);
    connect(this, &FormDeviceSetup::notifyRefresh, this, &FormDeviceSetup::onRefresh);
    connect(this, &FormDeviceSetup::notifyTimeOut, this, &FormDeviceSetup::onTimeOut);
    m_language = 235;
    for (QWidget *w : {static_cast<QWidget *>(ui->spinbox_AGC_attack_time),
                       static_cast<QWidget *>(ui->spinbox_AGC_decay_time), static_cast<QWidget *>(ui->label_30),
                       static_cast<QWidget *>(ui->comboBox_music_spdif), static_cast<QWidget *>(ui->reloadprog),
                       static_cast<QWidget *>(ui->saveprog), static_cast<QWidget *>(ui->THR_mike),
                       static_cast<QWidget *>(ui->THR_music), static_cast<QWidget *>(ui->THR_center),
                       static_cast<QWidget *>(ui->THR_sub), static_cast<QWidget *>(ui->checkBox_auto_lock)})
        w->hide();
}

FormDeviceSetup::~FormDeviceSetup()
{
    device()->removeDispWidget(this);
    delete ui;
}

void FormDeviceSetup::setProgramReader(ProgramReader reader)
{
    programReader() = std::move(reader);
}

void FormDeviceSetup::dispRefresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormDeviceSetup::dispTimeOut()
{
    emit notifyTimeOut();
}

void FormDeviceSetup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void FormDeviceSetup::fillLevelList()
{
    float x = 0.775f;
    for (int i = 0; i < 75; ++i) {
        if (x > 100.0f)
            ui->comboBox1->addItem(QString::number(double(x / 1000.0f), 'f', 2) + QStringLiteral("Vrms"));
        else
            ui->comboBox1->addItem(QString::number(double(x), 'f', 1) + QStringLiteral("mVrms"));
        x = float(double(x) * 1.1218506642235455);
    }
}

// --- showing the block -------------------------------------------------------

void FormDeviceSetup::showIndex(int index)
{
    const int b = m_block.at(index);
    for (const LevelControl &c : kLevels) {
        if (c.index == index) {
            (ui->*c.box)->setValue(b * 0.5 - c.offset);
            return;
        }
    }
    for (const PeqControl &c : kPeqGains) {
        if (c.index == index) {
            (ui->*c.box)->setValue(peqGainDb(b));
            return;
        }
    }
    for (const IntControl &c : kInts) {
        if (c.index == index) {
            c.box(ui)->setValue(b - c.offset);
            return;
        }
    }
    for (const ComboControl &c : kCombos) {
        if (c.index == index) {
            (ui->*c.combo)->setCurrentIndex(b);
            return;
        }
    }
    if (index == SetupIndex::AutoLock)
        ui->checkBox_auto_lock->setChecked(b > 0);
}

void FormDeviceSetup::limitSingDance(double maxDb)
{
    ui->spinbox_sub_sing->setMaximum(maxDb);
    ui->spinbox_sub_dance->setMaximum(maxDb);
}

void FormDeviceSetup::applySetupToWidgets()
{
    m_block.bringIntoRange();
    for (int index : kApplyOrder) {
        showIndex(index);
        // The sing and dance volumes are shown within the sub maximum just shown.
        if (index == SetupIndex::SubMax)
            limitSingDance(ui->spinbox_sub_max->value());
    }
}

// --- edits -------------------------------------------------------------------

void FormDeviceSetup::store(int index, int value)
{
    if (index < 0 || index >= SetupIndex::PageCount)
        return;
    m_block.set(index, std::clamp(value, 0, 255));
    ++m_changeCount[std::size_t(index)];
}

void FormDeviceSetup::edited(const QWidget *control, int index, int value)
{
    if (control->hasFocus())
        store(index, value);
}

void FormDeviceSetup::levelEdited(const QDoubleSpinBox *box, int index, double x)
{
    for (const LevelControl &c : kLevels) {
        if (c.index == index)
            edited(box, index, levelByte(x, c.offset));
    }
}

void FormDeviceSetup::peqGainEdited(const QDoubleSpinBox *box, int index, double x)
{
    edited(box, index, peqGainByte(x));
}

void FormDeviceSetup::on_spinbox_music_max_valueChanged(double x)
{
    ui->spinbox_music_init->setMaximum(levelByte(x, M30));
    levelEdited(ui->spinbox_music_max, SetupIndex::MusicMax, x);
}

void FormDeviceSetup::on_spinbox_mike_max_valueChanged(double x)
{
    levelEdited(ui->spinbox_mike_max, SetupIndex::MicMax, x);
}

void FormDeviceSetup::on_spinbox_effect_max_valueChanged(double x)
{
    levelEdited(ui->spinbox_effect_max, SetupIndex::EffectMax, x);
}

void FormDeviceSetup::on_spinbox_cent_max_valueChanged(double x)
{
    levelEdited(ui->spinbox_cent_max, SetupIndex::CentreMax, x);
}

void FormDeviceSetup::on_spinbox_surround_max_valueChanged(int v)
{
    ui->spinbox_surround_init->setMaximum(v);
    edited(ui->spinbox_surround_max, SetupIndex::SurroundMax, v);
}

void FormDeviceSetup::on_spinbox_sub_max_valueChanged(double x)
{
    levelEdited(ui->spinbox_sub_max, SetupIndex::SubMax, x);
}

void FormDeviceSetup::on_comboBox_music_line_input_select_currentIndexChanged(int i)
{
    edited(ui->comboBox_music_line_input_select, SetupIndex::MusicInputLine, i);
}

void FormDeviceSetup::on_comboBox_music_start_currentIndexChanged(int i)
{
    edited(ui->comboBox_music_start, SetupIndex::MusicSwitchSpeed, i);
}

void FormDeviceSetup::on_comboBox_music_spdif_currentIndexChanged(int i)
{
    edited(ui->comboBox_music_spdif, SetupIndex::MusicInputSignal, i);
}

void FormDeviceSetup::on_spinbox_music_check_threshold_valueChanged(int v)
{
    edited(ui->spinbox_music_check_threshold, SetupIndex::MusicDetectThreshold, v);
}

void FormDeviceSetup::on_spinbox_music_check_time_valueChanged(int v)
{
    edited(ui->spinbox_music_check_time, SetupIndex::MusicDetectTime, v);
}

void FormDeviceSetup::on_spinbox_mike_check_threshold_valueChanged(int v)
{
    edited(ui->spinbox_mike_check_threshold, SetupIndex::MicDetectThreshold, v);
}

void FormDeviceSetup::on_spinbox_mike_check_time_valueChanged(int v)
{
    edited(ui->spinbox_mike_check_time, SetupIndex::MicDetectTime, v);
}

void FormDeviceSetup::on_spinbox_sub_sing_valueChanged(double x)
{
    levelEdited(ui->spinbox_sub_sing, SetupIndex::SingVolume, x);
}

void FormDeviceSetup::on_spinbox_sub_dance_valueChanged(double x)
{
    levelEdited(ui->spinbox_sub_dance, SetupIndex::DanceVolume, x);
}

void FormDeviceSetup::on_comboBox_sub_mode_currentIndexChanged(int i)
{
    edited(ui->comboBox_sub_mode, SetupIndex::OperationMode, i);
}

void FormDeviceSetup::on_comboBox_program_select_currentIndexChanged(int i)
{
    edited(ui->comboBox_program_select, SetupIndex::RecallSelection, i);
}

void FormDeviceSetup::on_comboBox_init_effect_currentIndexChanged(int i)
{
    edited(ui->comboBox_init_effect, SetupIndex::PowerOnEffect, i);
}

void FormDeviceSetup::on_checkBox_auto_lock_clicked(bool checked)
{
    store(SetupIndex::AutoLock, checked ? 1 : 0);
}

void FormDeviceSetup::on_checkBox_AGC_ONOFF_clicked()
{
    edited(ui->checkBox_AGC_ONOFF, SetupIndex::MusicAgcOn, ui->checkBox_AGC_ONOFF->isChecked() ? 1 : 0);
}

void FormDeviceSetup::on_spinbox_AGC_Attack_gain_valueChanged(int v)
{
    edited(ui->spinbox_AGC_Attack_gain, SetupIndex::AgcBoostGain, v);
}

void FormDeviceSetup::on_spinbox_AGC_decay_gain_valueChanged(int v)
{
    edited(ui->spinbox_AGC_decay_gain, SetupIndex::AgcCutGain, v);
}

// The three AGC thresholds keep no-signal < small-signal < large-signal.
void FormDeviceSetup::on_spinbox_AGC_bigsig_thre_valueChanged(int v)
{
    if (!ui->spinbox_AGC_bigsig_thre->hasFocus())
        return;
    ui->spinbox_AGC_lowsig_thre->setMaximum(v - 1);
    store(SetupIndex::AgcLargeThreshold, v + AgcThresholdOffset);
}

void FormDeviceSetup::on_spinbox_AGC_lowsig_thre_valueChanged(int v)
{
    if (!ui->spinbox_AGC_lowsig_thre->hasFocus())
        return;
    ui->spinbox_AGC_bigsig_thre->setMinimum(v + 1);
    ui->spinbox_AGC_nosig_thre->setMaximum(v - 1);
    store(SetupIndex::AgcSmallThreshold, v + AgcThresholdOffset);
}

void FormDeviceSetup::on_spinbox_AGC_nosig_thre_valueChanged(int v)
{
    if (!ui->spinbox_AGC_nosig_thre->hasFocus())
        return;
    ui->spinbox_AGC_lowsig_thre->setMinimum(v + 1);
    store(SetupIndex::AgcNoSignalThreshold, v + AgcThresholdOffset);
}

void FormDeviceSetup::on_spinbox_AGC_attack_time_valueChanged(int v)
{
    edited(ui->spinbox_AGC_attack_time, SetupIndex::AgcDetectTime, v);
}

void FormDeviceSetup::on_slider_agc_att_valueChanged(int v)
{
    edited(ui->slider_agc_att, SetupIndex::AgcDetectTime, v);
}

void FormDeviceSetup::on_comboBox_att_currentIndexChanged(int i)
{
    const int b = (i >= 0 && i < int(std::size(kAgcDetectBytes))) ? kAgcDetectBytes[i] : AgcDetectOther;
    edited(ui->comboBox_att, SetupIndex::AgcDetectTime, b);
}

void FormDeviceSetup::on_spinbox_AGC_decay_time_valueChanged(int v)
{
    edited(ui->spinbox_AGC_decay_time, SetupIndex::AgcRecoveryTime, v);
}

void FormDeviceSetup::on_slider_agc_decay_valueChanged(int v)
{
    edited(ui->slider_agc_decay, SetupIndex::AgcRecoveryTime, v);
}

void FormDeviceSetup::on_comboBox_sub_vol_by_music_currentIndexChanged(int i)
{
    edited(ui->comboBox_sub_vol_by_music, SetupIndex::SubFollowsMusic, i);
}

void FormDeviceSetup::on_spinbox_mike_peq_gain_valueChanged(double x)
{
    peqGainEdited(ui->spinbox_mike_peq_gain, SetupIndex::MicPeqGainMax, x);
}

void FormDeviceSetup::on_spinbox_music_peq_gain_valueChanged(double x)
{
    peqGainEdited(ui->spinbox_music_peq_gain, SetupIndex::MusicPeqGainMax, x);
}

// The initial volumes are shown only; the unit keeps no byte for them.
void FormDeviceSetup::on_spinbox_music_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_mike_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_cent_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_surround_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_sub_init_valueChanged(int) {}
void FormDeviceSetup::on_spinbox_effect_init_valueChanged(int) {}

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
    std::fill(std::begin(name), std::end(name), ' ');
    device()->storeProgramOnDevice(PowerOnProgram, name);
}

void FormDeviceSetup::on_reloadprog_clicked()
{
    const CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    device()->setBusyLevel(100);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    device()->recallProgramOnDevice(PowerOnProgram);
    if (programReader())
        programReader()(0);
    QApplication::restoreOverrideCursor();
}

void FormDeviceSetup::on_btnsave_clicked()
{
    const CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    const QString path = FileDialogs::saveFileName(this, QLatin1String(setupFileFilter));
    if (path.isEmpty())
        return;
    saveSetupFile(path);
}

void FormDeviceSetup::on_btnopen_clicked()
{
    const CLongFlowGuard guard(device());
    if (!guard.acquired())
        return;
    const QString path = FileDialogs::openFileName(this, QLatin1String(setupFileFilter));
    if (path.isEmpty())
        return;
    loadSetupFile(path);
}

// --- the setup file ----------------------------------------------------------

bool FormDeviceSetup::readUnitBeforeSave()
{
    if (!device()->isOnline())
        return false;
    // Pending edits go out ahead of the read, so its answer already holds them.
    sendChangedSetup();
    appObject->replyMark = ReplyMark::Waiting;
    if (!device()->readSetupBlock())
        return false;
    QElapsedTimer waited;
    waited.start();
    while (appObject->replyMark != ReplyMark::Arrived && waited.elapsed() < SaveReadTimeoutMs)
        delayMs(20);
    return appObject->replyMark == ReplyMark::Arrived;
}

bool FormDeviceSetup::saveSetupFile(const QString &path)
{
    // What is saved is what the unit holds when it answers; offline, or when
    // it does not answer, the page's own copy.
    readUnitBeforeSave();
    const QByteArray bytes(reinterpret_cast<const char *>(m_block.data()), DeviceSetupBlock::Size);
    const ByteImageFile::Result result = ByteImageFile::save(path, bytes);
    ByteImageFile::showFailure(this, path, result);
    return result.ok();
}

bool FormDeviceSetup::loadSetupFile(const QString &path)
{
    QByteArray bytes;
    const ByteImageFile::Result result = ByteImageFile::load(path, DeviceSetupBlock::Size, bytes);
    if (!result.ok()) {
        ByteImageFile::showFailure(this, path, result);
        return false;
    }
    std::copy(bytes.cbegin(), bytes.cend(), m_block.data());
    for (auto [index, which] : {std::pair{int(SetupIndex::SingVolume), int(SetupLimit::FileSingVolume)},
                                std::pair{int(SetupIndex::DanceVolume), int(SetupLimit::FileDanceVolume)},
                                std::pair{int(SetupIndex::OperationMode), int(SetupLimit::FileOperationMode)}})
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, m_block.at(index), which);
    applySetupToWidgets();
    device()->setSetupBlock(m_block.data());
    return true;
}

// --- tick and refreshes ------------------------------------------------------

void FormDeviceSetup::sendChangedSetup()
{
    for (std::size_t i = 0; i < std::size(kLimits); ++i) {
        const LimitAnnouncement &limit = kLimits[i];
        const std::uint8_t b = std::uint8_t(m_block.at(limit.index));
        if (b == m_lastBroadcast[i])
            continue;
        m_lastBroadcast[i] = b;
        if (limit.which < 0)
            continue;
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, b, limit.which);
        if (limit.peqGain) {
            device()->setSetupByteChecked(limit.index, b);
            device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
        }
        if (limit.index == SetupIndex::SubMax)
            limitSingDance(ui->spinbox_sub_max->value());
    }
    for (int index : kSendOrder) {
        std::uint8_t &count = m_changeCount[std::size_t(index)];
        if (!count)
            continue;
        count = std::uint8_t(std::min<int>(count, 2) - 1);
        device()->setSetupByte(index, m_block.at(index));
    }
}

void FormDeviceSetup::onTimeOut()
{
    sendChangedSetup();
    const std::uint8_t language = device()->language();
    if (language != m_language) {
        m_language = language;
        updateTexts();
    }
}

void FormDeviceSetup::updateTexts()
{
    const bool chinese = m_language != 0;
    for (const PageText &t : kTexts) {
        const QString text = QString::fromUtf8(chinese ? t.chinese : t.english);
        QWidget *w = findChild<QWidget *>(QLatin1String(t.objectName));
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            group->setTitle(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(text);
    }
    for (const ComboTexts &c : kComboTexts) {
        QComboBox *combo = ui->*c.combo;
        const auto &texts = chinese ? c.chinese : c.english;
        int i = 0;
        for (const char *text : texts) {
            if (i < combo->count())
                combo->setItemText(i, QString::fromUtf8(text));
            ++i;
        }
    }
}

void FormDeviceSetup::applyStatus()
{
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    const bool signalChoice = status[StatusSignalChoice] != 0;
    ui->label_30->setVisible(signalChoice);
    ui->comboBox_music_spdif->setVisible(signalChoice);
    const LockFlags flags = LockFlags::fromRecord(status);
    const struct {
        QWidget *cover;
        QWidget *group;
        LockGroup lock;
    } covers[] = {
        {ui->THR_mike, ui->groupBox_mike, LockGroup::MicParameters},
        {ui->THR_music, ui->groupBox_4, LockGroup::MusicParameters},
        {ui->THR_sub, ui->groupBox_2, LockGroup::SubParameters},
        {ui->THR_center, ui->groupBox_8, LockGroup::CentreParameters},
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
        appObject->replyMark = ReplyMark::Arrived;
        unsigned char record[SetupIndex::PageCount] = {};
        device()->setupRecord(record);
        for (int i = 0; i < SetupIndex::PageCount; ++i)
            m_block.set(i, record[i]);
        applySetupToWidgets();
        break;
    }
    case RefreshCode::SetupValueChanged:
        switch (arg2) {
        case SetupLimit::SubMax:
            limitSingDance(arg1 * 0.5 - M20);
            break;
        case SetupLimit::SubSingVolume:
        case SetupLimit::SubDanceVolume:
        case SetupLimit::SubMode:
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
