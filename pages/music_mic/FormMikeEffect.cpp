#include "FormMikeEffect.h"

#include "CHALDENQ.h"
#include "CMultSpinBox.h"
#include "EditCount.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "StatusRecord.h"

#include "ui_FormMikeEffect.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <iterator>

namespace {
IDEVICE *device()
{
    return appObject->device;
}

using ProgramImageLayout::Field;

// How a sent parameter shows in its controls.
enum class Shown {
    Percent,    // as is
    Phase,      // a "0" and a "180" button
    Choice,     // a list index
    Volume,     // v * 0.5 - 30.5 dB
    EchoTime,   // v * 5 + 100 ms
    PreDelay,   // v * 10 ms
    ReverbTime, // (v + 5) / 10 s
};

double shownValue(Shown shown, int v)
{
    switch (shown) {
    case Shown::Volume:
        return v * 0.5 - 30.5;
    case Shown::EchoTime:
        return v * 5 + 100;
    case Shown::PreDelay:
        return v * 10;
    case Shown::ReverbTime:
        return v / 10.0 + 0.5;
    default:
        return v;
    }
}

// The step a typed value stands for; the dB and second boxes convert in
// single precision and truncate, the millisecond boxes divide whole numbers.
int stepFromShown(Shown shown, double x)
{
    switch (shown) {
    case Shown::Volume:
        return std::max(0, int((float(x) + 30.5f) * 2.0f));
    case Shown::EchoTime:
        return std::max(0, (int(x) - 100) / 5);
    case Shown::PreDelay:
        return std::max(0, int(x) / 10);
    case Shown::ReverbTime:
        return std::max(0, int(float(x) * 10.0f - 5.0f));
    default:
        return std::max(0, int(x));
    }
}

constexpr int EchoTypeDouble = 2;
constexpr int SecondTapDelayOffset = 3;
constexpr int SecondTapDepthOffset = 5;
constexpr int DepthTop = 100;
constexpr std::uint8_t ReverbTimeAfterTypeChange = 32;

constexpr int DirectId = 0;
constexpr int EchoId = 40;
constexpr int ReverbId = 80;
constexpr int ReverbPresetFirstId = 81;

// The editor's reverb types: chooser text, item text, English text.
struct ReverbName {
    const char *chooser;
    const char *item;
    const char *english;
};
const ReverbName ReverbNames[FormMikeEffect::ReverbTypes + 1] = {
    {"关", "关", "off"},
    {"小房间A", "小房间A", "Short room A"},
    {"小房间B", "小房间B", "Short Room B"},
    {"小房间C", "小房间C", "Short Room C"},
    {"房间A", "房间A", "Room A"},
    {"房间B", "房间B", "Room B"},
    {"小厅A", "小厅A", "Small Hall A"},
    {"小厅B", "小厅B", "Small Hall B"},
    {"大厅A", "大厅A", "Large Hall A"},
    {"大厅B", "大厅B", "Large Hall B"},
    {"钢板", "钢板", "Short Plate"},
    {"人声", "人声", "Vocal Plate"},
    {"教堂 A", "小教堂 A", "Church A"},
    {"教堂 B", "小教堂 B", "Church B"},
    {"大教堂", "大教堂", "Cathedral"},
    {"门混响 A", "门混响 A", "Gated Reverb A"},
    {"门混响 B", "门混响 B", "Gated Reverb B"},
    {"门板 A", "门板 A", "Gated Plate A"},
    {"门板 B", "门板 B", "Gated Plate B"},
};

// Row r holds the value of item 81 + r for reverb types 1..18; two spare bytes.
constexpr int PresetRows = 6;
const std::uint8_t ReverbPresetTable[PresetRows][20] = {
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 2, 3, 5, 0, 0, 0, 0},
    {25, 28, 30, 31, 32, 32, 33, 32, 33, 32, 32, 32, 33, 33, 32, 36, 32, 30},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2},
    {38, 38, 38, 40, 40, 50, 60, 50, 50, 60, 50, 60, 60, 70, 60, 60, 50, 50},
    {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 22, 25, 28, 38},
};

struct TreeDefault {
    int id;
    std::uint8_t value;
};
const TreeDefault TreeDefaults[] = {
    {0, 0}, {1, 60}, {2, 0},
    {40, 1}, {41, 0}, {42, 1}, {43, 1}, {44, 0}, {45, 30}, {46, 30}, {47, 30},
    {48, 90}, {49, 80}, {50, 70}, {51, 60}, {52, 50}, {53, 40}, {54, 60}, {55, 0},
    {80, 1}, {81, 20}, {82, 20}, {83, 20}, {84, 24}, {85, 0}, {86, 0}, {87, 60}, {88, 0},
};

bool isTopLevelId(int id)
{
    return id == DirectId || id == EchoId || id == ReverbId;
}

QString onOffText(bool on, bool chinese)
{
    if (chinese)
        return on ? QStringLiteral("开") : QStringLiteral("关");
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}
}

// A sent parameter: member, counter, effect id, image byte, how it shows,
// its default and its controls (slider and box, the two phase buttons, or
// one chooser).
struct FormMikeEffect::EffectParam {
    std::uint8_t FormMikeEffect::*value;
    std::uint8_t FormMikeEffect::*count;
    int id;
    Field imageField;
    Shown shown;
    std::uint8_t defaultValue;
    const char *first;
    const char *second;
    bool snapBox;   // the box is set back to the step it stands for
    bool clampList; // a loaded value beyond the list is lowered to its last entry
};

const FormMikeEffect::EffectParam &FormMikeEffect::effectParam(Param p)
{
    using F = FormMikeEffect;
    static const EffectParam params[ParamCount] = {
        {&F::directGain, &F::directGainCount, 17, Field::DirectVolume, Shown::Percent, 100, "sld_direct_gain",
         "spinBox_direct_gain", false, false},
        {&F::directPhase, &F::directPhaseCount, 18, Field::DirectPhase, Shown::Phase, 0, "btn_direct_phase_0",
         "btn_direct_phase_180", false, false},
        {&F::directMicroDelay, &F::directMicroDelayCount, 8, Field::DirectMicroDelay, Shown::Choice, 3,
         "comboBox_Direct_marcodelay", nullptr, false, false},
        {&F::echoVol, &F::echoVolCount, 32, Field::EchoVolume, Shown::Volume, 41, "sldr_echo_vol", "spinBox_echo_vol",
         false, false},
        {&F::echoPhase, &F::echoPhaseCount, 33, Field::EchoPhase, Shown::Phase, 0, "btn_echo_phase_0",
         "btn_echo_phase_180", false, false},
        {&F::echoDelay, &F::echoDelayCount, 34, Field::EchoTime, Shown::EchoTime, 20, "sld_echo_delay",
         "spinBox_echo_delay", false, false},
        {&F::echoDepth, &F::echoDepthCount, 35, Field::EchoDepth, Shown::Percent, 60, "sldr_echo_depth",
         "spinBox_echo_depth", false, false},
        {&F::echo2Delay, &F::echo2DelayCount, 38, Field::Echo2Time, Shown::EchoTime, 20, "sld_echo_delay_2",
         "spinBox_echo_delay_2", false, false},
        {&F::echo2Depth, &F::echo2DepthCount, 39, Field::Echo2Depth, Shown::Percent, 60, "sldr_echo_depth_2",
         "spinBox_echo_depth_2", false, false},
        {&F::echoToReverb, &F::echoToReverbCount, 36, Field::EchoToReverb, Shown::Choice, 0, "comboBox_echo_to_rev",
         nullptr, false, true},
        {&F::echoType, &F::echoTypeCount, 37, Field::EchoMode, Shown::Choice, 0, "comboBox_echo_type", nullptr, false,
         true},
        {&F::reverbVol, &F::reverbVolCount, 64, Field::ReverbVolume, Shown::Volume, 41, "sldr_rev_vol",
         "spinBox_rev_vol", false, false},
        {&F::reverbPhase, &F::reverbPhaseCount, 65, Field::ReverbPhase, Shown::Phase, 0, "btn_rev_phase_0",
         "btn_rev_phase_180", false, false},
        {&F::reverbPreDelay, &F::reverbPreDelayCount, 66, Field::ReverbPreDelay, Shown::PreDelay, 0,
         "sldr_rev_predelay", "spinBox_rev_predelay", true, false},
        {&F::reverbTime, &F::reverbTimeCount, 67, Field::ReverbTime, Shown::ReverbTime, 32, "sldr_rev_delay",
         "SpinBox_rev_delay", false, false},
        {&F::reverbType, &F::reverbTypeCount, 68, Field::ReverbType, Shown::Choice, 0, "comboBox_rev_type", nullptr,
         false, false},
    };
    return params[p];
}

FormMikeEffect::FormMikeEffect(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormMikeEffect)
{
    ui->setupUi(this);
    for (int p = 0; p < ParamCount; ++p) {
        const EffectParam &e = effectParam(Param(p));
        Controls &c = controls[p];
        const QString first = QLatin1String(e.first);
        const QString second = QLatin1String(e.second ? e.second : "");
        switch (e.shown) {
        case Shown::Phase:
            c.phase0 = findChild<QAbstractButton *>(first);
            c.phase180 = findChild<QAbstractButton *>(second);
            break;
        case Shown::Choice:
            c.chooser = findChild<QComboBox *>(first);
            break;
        default:
            c.slider = findChild<QAbstractSlider *>(first);
            c.intBox = findChild<QSpinBox *>(second);
            c.doubleBox = findChild<QDoubleSpinBox *>(second);
            break;
        }
    }

    ui->spinbox_dis->show();
    ui->spinbox_dis_com->hide();
    ui->btn_test->hide();

    for (auto &block : treeValue)
        std::fill(std::begin(block), std::end(block), 1);
    for (auto &block : treeCount)
        std::fill(std::begin(block), std::end(block), 0);
    for (const TreeDefault &d : TreeDefaults)
        *treeEntry(d.id) = d.value;
    echoReverbDepth = 30;
    treeLanguage = 39;

    QTreeWidgetItem *direct = ui->treeWidget->topLevelItem(0);
    ui->treeWidget->setCurrentItem(direct, 0, QItemSelectionModel::Select);
    ui->treeWidget->setCurrentItem(direct, 1, QItemSelectionModel::Select);

    effectRatio = 10;
    fbcLevel = 0;
    fbcOn = 0;
    fbcMode = 0;
    for (int p = 0; p < ParamCount; ++p) {
        const EffectParam &e = effectParam(Param(p));
        this->*e.value = e.defaultValue;
        this->*e.count = 0;
    }
    applyEffectToWidgets();

    device()->addDispWidget(this);
    connect(this, &FormMikeEffect::notifyRefresh, this, &FormMikeEffect::onRefresh);
    connect(this, &FormMikeEffect::notifyTimeOut, this, &FormMikeEffect::onTimeOut);

    ui->THR_param->hide();
}

FormMikeEffect::~FormMikeEffect()
{
    device()->removeDispWidget(this);
    delete ui;
}

void FormMikeEffect::dispRefresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

int FormMikeEffect::parameter(int id) const
{
    for (int p = 0; p < ParamCount; ++p)
        if (effectParam(Param(p)).id == id)
            return this->*effectParam(Param(p)).value;
    return -1;
}

int FormMikeEffect::treeParameter(int id) const
{
    const auto *entry = const_cast<FormMikeEffect *>(this)->treeEntry(id);
    return entry ? *entry : -1;
}

bool FormMikeEffect::isEdit(const QWidget *control) const
{
    return !settingControls && control && control->hasFocus();
}

// --- the sent parameters

void FormMikeEffect::sliderMoved(Param p, int value)
{
    const Controls &c = controls[p];
    if (!isEdit(c.slider))
        return;
    const EffectParam &e = effectParam(p);
    this->*e.value = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(settingControls, true);
    if (c.intBox)
        c.intBox->setValue(int(shownValue(e.shown, value)));
    else
        c.doubleBox->setValue(shownValue(e.shown, value));
    ++(this->*e.count);
}

void FormMikeEffect::boxChanged(Param p, double value)
{
    const Controls &c = controls[p];
    if (!isEdit(c.intBox ? static_cast<QWidget *>(c.intBox) : c.doubleBox))
        return;
    const EffectParam &e = effectParam(p);
    this->*e.value = std::uint8_t(stepFromShown(e.shown, value));
    const QScopedValueRollback<bool> guard(settingControls, true);
    c.slider->setValue(this->*e.value);
    if (e.snapBox && c.intBox)
        c.intBox->setValue(int(shownValue(e.shown, this->*e.value)));
    ++(this->*e.count);
}

void FormMikeEffect::phaseClicked(Param p, bool button180)
{
    const Controls &c = controls[p];
    QAbstractButton *button = button180 ? c.phase180 : c.phase0;
    if (!isEdit(button))
        return;
    const EffectParam &e = effectParam(p);
    // Either button of the pair names the phase by its own state.
    this->*e.value = button->isChecked() == button180 ? 1 : 0;
    ++(this->*e.count);
}

bool FormMikeEffect::choiceChanged(Param p, int index)
{
    if (!isEdit(controls[p].chooser))
        return false;
    const EffectParam &e = effectParam(p);
    this->*e.value = std::uint8_t(index);
    ++(this->*e.count);
    return true;
}

void FormMikeEffect::on_sld_direct_gain_valueChanged(int value) { sliderMoved(DirectGain, value); }
void FormMikeEffect::on_spinBox_direct_gain_valueChanged(int value) { boxChanged(DirectGain, value); }
void FormMikeEffect::on_btn_direct_phase_180_clicked(bool) { phaseClicked(DirectPhase, true); }
void FormMikeEffect::on_btn_direct_phase_0_clicked(bool) { phaseClicked(DirectPhase, false); }
void FormMikeEffect::on_sldr_echo_vol_valueChanged(int value) { sliderMoved(EchoVol, value); }
void FormMikeEffect::on_spinBox_echo_vol_valueChanged(double value) { boxChanged(EchoVol, value); }
void FormMikeEffect::on_sld_echo_delay_valueChanged(int value) { sliderMoved(EchoDelay, value); }
void FormMikeEffect::on_spinBox_echo_delay_valueChanged(int value) { boxChanged(EchoDelay, value); }
void FormMikeEffect::on_sldr_echo_depth_valueChanged(int value) { sliderMoved(EchoDepth, value); }
void FormMikeEffect::on_spinBox_echo_depth_valueChanged(int value) { boxChanged(EchoDepth, value); }
void FormMikeEffect::on_btn_echo_phase_180_clicked(bool) { phaseClicked(EchoPhase, true); }
void FormMikeEffect::on_btn_echo_phase_0_clicked(bool) { phaseClicked(EchoPhase, false); }
void FormMikeEffect::on_comboBox_echo_to_rev_currentIndexChanged(int index) { choiceChanged(EchoToReverb, index); }
void FormMikeEffect::on_sld_echo_delay_2_valueChanged(int value) { sliderMoved(Echo2Delay, value); }
void FormMikeEffect::on_spinBox_echo_delay_2_valueChanged(int value) { boxChanged(Echo2Delay, value); }
void FormMikeEffect::on_sldr_echo_depth_2_valueChanged(int value) { sliderMoved(Echo2Depth, value); }
void FormMikeEffect::on_spinBox_echo_depth_2_valueChanged(int value) { boxChanged(Echo2Depth, value); }
void FormMikeEffect::on_sldr_rev_vol_valueChanged(int value) { sliderMoved(ReverbVol, value); }
void FormMikeEffect::on_spinBox_rev_vol_valueChanged(double value) { boxChanged(ReverbVol, value); }
void FormMikeEffect::on_btn_rev_phase_180_clicked(bool) { phaseClicked(ReverbPhase, true); }
void FormMikeEffect::on_btn_rev_phase_0_clicked(bool) { phaseClicked(ReverbPhase, false); }
void FormMikeEffect::on_sldr_rev_predelay_valueChanged(int value) { sliderMoved(ReverbPreDelay, value); }
void FormMikeEffect::on_spinBox_rev_predelay_valueChanged(int value) { boxChanged(ReverbPreDelay, value); }
void FormMikeEffect::on_sldr_rev_delay_valueChanged(int value) { sliderMoved(ReverbTime, value); }
void FormMikeEffect::on_SpinBox_rev_delay_valueChanged(double value) { boxChanged(ReverbTime, value); }
void FormMikeEffect::on_comboBox_Direct_marcodelay_currentIndexChanged(int index)
{
    choiceChanged(DirectMicroDelay, index);
}

void FormMikeEffect::on_comboBox_echo_type_currentIndexChanged(int index)
{
    if (!choiceChanged(EchoType, index) || index != EchoTypeDouble)
        return;
    // The second tap starts just before the first; only the type is sent, the
    // tap goes out when the user next edits it.
    echo2Delay = std::uint8_t(echoDelay < SecondTapDelayOffset ? 0 : echoDelay - SecondTapDelayOffset);
    echo2Depth = std::uint8_t(std::min(echoDepth + SecondTapDepthOffset, DepthTop));
    showParam(Echo2Delay);
    showParam(Echo2Depth);
}

void FormMikeEffect::on_comboBox_rev_type_currentIndexChanged(int index)
{
    if (!choiceChanged(ReverbType, index))
        return;
    // A new type starts from its own pre-delay and time; only the type is sent.
    reverbPreDelay = 0;
    reverbTime = ReverbTimeAfterTypeChange;
    showParam(ReverbPreDelay);
    showParam(ReverbTime);
}

void FormMikeEffect::showParam(Param p)
{
    const EffectParam &e = effectParam(p);
    const Controls &c = controls[p];
    const QScopedValueRollback<bool> guard(settingControls, true);
    std::uint8_t &value = this->*e.value;
    switch (e.shown) {
    case Shown::Phase:
        c.phase180->setChecked(value == 1);
        c.phase0->setChecked(value != 1);
        break;
    case Shown::Choice:
        if (e.clampList && value > c.chooser->count() - 1)
            value = std::uint8_t(c.chooser->count() - 1);
        c.chooser->setCurrentIndex(value);
        break;
    default:
        c.slider->setValue(value);
        if (c.intBox)
            c.intBox->setValue(int(shownValue(e.shown, value)));
        else
            c.doubleBox->setValue(shownValue(e.shown, value));
        break;
    }
}

void FormMikeEffect::applyEffectToWidgets()
{
    for (int p = 0; p < ParamCount; ++p)
        showParam(Param(p));
}

void FormMikeEffect::updateEchoLabels()
{
    const bool chinese = device()->language() != 0;
    const bool twoTaps = ui->comboBox_echo_type->currentIndex() == EchoTypeDouble;
    if (twoTaps) {
        ui->label_2->setText(chinese ? QStringLiteral("回声1延时") : QStringLiteral("ECHO1 Delay"));
        ui->label_8->setText(chinese ? QStringLiteral("回声1深度") : QStringLiteral("ECHO1 Depth"));
        ui->label_4->setText(chinese ? QStringLiteral("回声2延时") : QStringLiteral("ECHO2 Delay"));
        ui->label_13->setText(chinese ? QStringLiteral("回声2深度") : QStringLiteral("ECHO2 Depth"));
    } else {
        ui->label_2->setText(chinese ? QStringLiteral("回声延时") : QStringLiteral("ECHO Delay"));
        ui->label_8->setText(chinese ? QStringLiteral("回声深度") : QStringLiteral("ECHO Depth"));
    }
    ui->THR_ECHO2->setVisible(!twoTaps);
}

void FormMikeEffect::dispTimeOut()
{
    updateEchoLabels();
    for (int p = 0; p < ParamCount; ++p) {
        const EffectParam &e = effectParam(Param(p));
        if (takeDueEdit(this->*e.count))
            device()->sendEffectParam(e.id, this->*e.value);
    }
}

void FormMikeEffect::applyLocks()
{
    unsigned char status[StatusRecord::Size] = {};
    device()->statusRecord(status);
    const bool locked = LockFlags::fromRecord(status).isLocked(LockGroup::EffectParameters);
    ui->THR_param->setVisible(locked);
    // The cover only takes the mouse; disabling the controls also stops keys and wheel.
    for (QWidget *w : {static_cast<QWidget *>(ui->groupBox), static_cast<QWidget *>(ui->groupBox_2),
                       static_cast<QWidget *>(ui->groupBox_3), static_cast<QWidget *>(ui->comboBox_Direct_marcodelay)})
        w->setEnabled(!locked);
}

void FormMikeEffect::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    case RefreshCode::ProgramImageLoaded: {
        const ProgramImage image = parameterImage;
        for (int p = 0; p < ParamCount; ++p) {
            const EffectParam &e = effectParam(Param(p));
            this->*e.value = std::uint8_t(image.value(e.imageField));
        }
        applyEffectToWidgets();
        break;
    }
    default:
        break;
    }
}

void FormMikeEffect::onTimeOut() {}

void FormMikeEffect::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// --- the panels kept in the page

void FormMikeEffect::on_comboBox_currentIndexChanged(int index)
{
    if (!isEdit(ui->comboBox))
        return;
    effectRatio = std::uint8_t(index);
    const QScopedValueRollback<bool> guard(settingControls, true);
    ui->horizontalSlider->setValue(index);
}

void FormMikeEffect::on_horizontalSlider_valueChanged(int value)
{
    if (!isEdit(ui->horizontalSlider))
        return;
    effectRatio = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(settingControls, true);
    ui->comboBox->setCurrentIndex(value);
}

void FormMikeEffect::on_Slider_echoreverbdepth_valueChanged(int value)
{
    if (!isEdit(ui->Slider_echoreverbdepth))
        return;
    echoReverbDepth = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(settingControls, true);
    ui->spinBox_echoreverbdepth->setValue(value);
}

void FormMikeEffect::on_spinBox_echoreverbdepth_valueChanged(int value)
{
    if (!isEdit(ui->spinBox_echoreverbdepth))
        return;
    echoReverbDepth = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(settingControls, true);
    ui->Slider_echoreverbdepth->setValue(value);
}

void FormMikeEffect::on_checkBox_FBC_SW_clicked()
{
    fbcOn = ui->checkBox_FBC_SW->isChecked() ? 1 : 0;
}

void FormMikeEffect::on_comboBox_FBC_PREC_currentIndexChanged(int index)
{
    if (isEdit(ui->comboBox_FBC_PREC))
        fbcLevel = std::uint8_t(index);
}

void FormMikeEffect::on_radioButton_clicked() { fbcMode = 0; }
void FormMikeEffect::on_radioButton_2_clicked() { fbcMode = 1; }
void FormMikeEffect::on_radioButton_3_clicked() { fbcMode = 2; }

// --- the parametric editor

std::uint8_t *FormMikeEffect::treeEntry(int id)
{
    const int block = id / TreeBlockIds;
    const int entry = id % TreeBlockIds;
    if (id < 0 || block >= TreeBlocks || entry >= TreeBlockSize)
        return nullptr;
    return &treeValue[block][entry];
}

std::uint8_t *FormMikeEffect::treeCounter(int id)
{
    return treeEntry(id) ? &treeCount[id / TreeBlockIds][id % TreeBlockIds] : nullptr;
}

int FormMikeEffect::selectedParamId() const
{
    int id = 0;
    for (int t = 0; t < ui->treeWidget->topLevelItemCount(); ++t) {
        const QTreeWidgetItem *top = ui->treeWidget->topLevelItem(t);
        if (top->isSelected())
            id = TreeBlockIds * t;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->isSelected())
                id = TreeBlockIds * t + c + 1;
    }
    return id;
}

QTreeWidgetItem *FormMikeEffect::paramItem(int id) const
{
    if (id < 0)
        return nullptr;
    QTreeWidgetItem *top = ui->treeWidget->topLevelItem(id / TreeBlockIds);
    const int child = id % TreeBlockIds;
    if (!top || child == 0)
        return top;
    return top->child(child - 1);
}

int FormMikeEffect::paramValue(int id) const
{
    // The direct sound's switch is kept inverted: 0 is on.
    if (id == DirectId)
        return treeValue[0][0] == 0 ? 1 : 0;
    return std::max(0, treeParameter(id));
}

void FormMikeEffect::setParamItemText(int id, int value, const QString &text)
{
    QTreeWidgetItem *item = paramItem(id);
    if (!item)
        return;
    item->setText(1, text);
    if (id == EchoId || id == ReverbId)
        for (int c = 0; c < item->childCount(); ++c)
            item->child(c)->setDisabled(value == 0);
}

void FormMikeEffect::rebuildChooser(int id)
{
    const bool chinese = treeLanguage != 0;
    QComboBox *chooser = ui->spinbox_dis_com;
    const QScopedValueRollback<bool> guard(settingControls, true);
    const int remembered = chooser->currentIndex();
    chooser->clear();
    if (id == ReverbId) {
        for (const ReverbName &n : ReverbNames)
            chooser->addItem(QString::fromUtf8(chinese ? n.chooser : n.english));
    } else {
        chooser->addItem(onOffText(false, chinese));
        chooser->addItem(onOffText(true, chinese));
    }
    chooser->setCurrentIndex(remembered);

    const int direct = treeValue[0][0];
    setParamItemText(DirectId, direct, direct <= 1 ? onOffText(direct == 0, chinese) : QStringLiteral(" "));
    const int echo = treeValue[1][0];
    setParamItemText(EchoId, echo, echo <= 1 ? onOffText(echo == 1, chinese) : QStringLiteral(" "));
    const int reverb = treeValue[2][0];
    const QString reverbText = reverb <= ReverbTypes
        ? QString::fromUtf8(chinese ? ReverbNames[reverb].item : ReverbNames[reverb].english)
        : QStringLiteral(" ");
    setParamItemText(ReverbId, reverb, reverbText);
}

void FormMikeEffect::on_treeWidget_itemSelectionChanged()
{
    const int id = selectedParamId();
    const bool top = isTopLevelId(id);
    const QScopedValueRollback<bool> guard(settingControls, true);
    ui->spinbox_dis->setType(id);
    if (top)
        rebuildChooser(id);
    ui->slider_param->setMaximum(ui->spinbox_dis->maximum());
    const int value = paramValue(id);
    if (top)
        ui->spinbox_dis_com->setCurrentIndex(value);
    else
        ui->spinbox_dis->setValue(value);
    ui->slider_param->setValue(value);
    setParamItemText(id, value, top ? ui->spinbox_dis_com->currentText() : ui->spinbox_dis->text());
}

void FormMikeEffect::editTreeItem()
{
    if (settingControls)
        return;
    const int id = selectedParamId();
    const bool top = isTopLevelId(id);
    int v = 0;
    QString text;
    {
        const QScopedValueRollback<bool> guard(settingControls, true);
        if (ui->spinbox_dis->hasFocus()) {
            v = ui->spinbox_dis->value();
            text = ui->spinbox_dis->text();
            ui->slider_param->setValue(v);
        } else if (ui->slider_param->hasFocus()) {
            v = ui->slider_param->value();
            if (top) {
                ui->spinbox_dis_com->setCurrentIndex(v);
                text = ui->spinbox_dis_com->currentText();
            } else {
                ui->spinbox_dis->setValue(v);
                text = ui->spinbox_dis->text();
            }
        } else if (ui->spinbox_dis_com->hasFocus()) {
            v = ui->spinbox_dis_com->currentIndex();
            ui->slider_param->setValue(v);
            text = ui->spinbox_dis_com->currentText();
        } else {
            return;
        }
    }
    if (std::uint8_t *entry = treeEntry(id)) {
        ++*treeCounter(id);
        *entry = std::uint8_t(id == DirectId ? (v == 0 ? 1 : 0) : v);
        if (id == ReverbId)
            REVERB_PRESET(std::uint8_t(v));
    }
    setParamItemText(id, v, text);
}

void FormMikeEffect::on_spinbox_dis_valueChanged(int) { editTreeItem(); }
void FormMikeEffect::on_slider_param_valueChanged(int) { editTreeItem(); }
void FormMikeEffect::on_spinbox_dis_com_currentIndexChanged(int) { editTreeItem(); }

void FormMikeEffect::REVERB_PRESET(unsigned char type)
{
    const int column = type == 0 ? 0 : std::min<int>(type, ReverbTypes) - 1;
    for (int r = 0; r < PresetRows; ++r)
        *treeEntry(ReverbPresetFirstId + r) = ReverbPresetTable[r][column];
    QTreeWidgetItem *reverb = paramItem(ReverbId);
    auto value = [this](int r) { return int(*treeEntry(ReverbPresetFirstId + r)); };
    auto percent = [](int v) { return QString::number(std::min(v, 100)) + QStringLiteral("%"); };
    const QString texts[PresetRows] = {
        QString::number(std::min(value(0), 25) * 10) + QStringLiteral("ms"),
        QString::number(std::min(value(1), 60) / 10.0, 'f', 1) + QStringLiteral("s"),
        value(2) == 0 ? QStringLiteral("关") : QString::number(value(2) * 50) + QStringLiteral("Hz"),
        percent(value(3)),
        percent(value(4)),
        percent(value(5)),
    };
    for (int r = 0; r < PresetRows && r < reverb->childCount(); ++r)
        reverb->child(r)->setText(1, texts[r]);
}
