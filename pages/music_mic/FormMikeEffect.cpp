#include "FormMikeEffect.h"
#include "FormMikeEffect_p.h"

#include "CMultSpinBox.h"

#include "ui_FormMikeEffect.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <iterator>

namespace {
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
} // namespace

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
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormMikeEffect>())
{
    m_ui->setupUi(this);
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

    m_ui->spinbox_dis->show();
    m_ui->spinbox_dis_com->hide();
    m_ui->btn_test->hide();

    for (auto &block : treeValue)
        std::fill(std::begin(block), std::end(block), 1);
    for (auto &block : treeCount)
        std::fill(std::begin(block), std::end(block), 0);
    for (const TreeDefault &d : TreeDefaults)
        *treeEntry(d.id) = d.value;
    echoReverbDepth = 30;
    treeLanguage = 39;

    QTreeWidgetItem *direct = m_ui->treeWidget->topLevelItem(0);
    m_ui->treeWidget->setCurrentItem(direct, 0, QItemSelectionModel::Select);
    m_ui->treeWidget->setCurrentItem(direct, 1, QItemSelectionModel::Select);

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

    m_ui->THR_param->hide();
}

FormMikeEffect::~FormMikeEffect()
{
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
    return !m_settingControls && control && control->hasFocus();
}

// --- the panels kept in the page

void FormMikeEffect::on_comboBox_currentIndexChanged(int index)
{
    if (!isEdit(m_ui->comboBox))
        return;
    effectRatio = std::uint8_t(index);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->horizontalSlider->setValue(index);
}

void FormMikeEffect::on_horizontalSlider_valueChanged(int value)
{
    if (!isEdit(m_ui->horizontalSlider))
        return;
    effectRatio = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->comboBox->setCurrentIndex(value);
}

void FormMikeEffect::on_Slider_echoreverbdepth_valueChanged(int value)
{
    if (!isEdit(m_ui->Slider_echoreverbdepth))
        return;
    echoReverbDepth = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->spinBox_echoreverbdepth->setValue(value);
}

void FormMikeEffect::on_spinBox_echoreverbdepth_valueChanged(int value)
{
    if (!isEdit(m_ui->spinBox_echoreverbdepth))
        return;
    echoReverbDepth = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->Slider_echoreverbdepth->setValue(value);
}

void FormMikeEffect::on_checkBox_FBC_SW_clicked()
{
    fbcOn = m_ui->checkBox_FBC_SW->isChecked() ? 1 : 0;
}

void FormMikeEffect::on_comboBox_FBC_PREC_currentIndexChanged(int index)
{
    if (isEdit(m_ui->comboBox_FBC_PREC))
        fbcLevel = std::uint8_t(index);
}

void FormMikeEffect::on_radioButton_clicked() { fbcMode = 0; }
void FormMikeEffect::on_radioButton_2_clicked() { fbcMode = 1; }
void FormMikeEffect::on_radioButton_3_clicked() { fbcMode = 2; }
