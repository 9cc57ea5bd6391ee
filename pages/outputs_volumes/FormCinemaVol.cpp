#include "FormCinemaVol.h"

#include "IDEVICE.h"
#include "LockFlags.h"
#include "DueEdit.h"
#include "PageValueSteps.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "SideRatioTexts.h"
#include "DeviceSetupBlock.h"

#include "ui_FormCinemaVol.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
using ProgramImageLayout::Field;

// The unit numbers the main output's compressor 1.
constexpr int CompressorChannel = 1;
constexpr int ThresholdTopStep = 72;
constexpr int RatioTopStep = 6;
constexpr float ThresholdLowDb = -20.0f;
constexpr float ThresholdHighDb = 16.0f;

float thresholdDb(int step)
{
    return step * 0.5f + ThresholdLowDb;
}
}

// One value of the page: its wire id, its place in the image, its start value
// and, for the slider-and-box values, the controls and the box's scale.
struct FormCinemaVol::ParamInfo {
    int mainId;  // for sendMainParam; the compressor values have their own senders
    Field sing;  // the image byte, or the sing-set byte of a two-set value
    Field dance; // the dance-set byte; equal to sing for a one-set value
    std::uint8_t initial;
    QSlider *Ui::FormCinemaVol::*slider;
    QDoubleSpinBox *Ui::FormCinemaVol::*spinBox;
    int stepsPerUnit; // box value = step / stepsPerUnit - offset
    float offset;

    bool twoSets() const { return sing != dance; }
    bool hasTwinControls() const { return slider != nullptr; }
};

const FormCinemaVol::ParamInfo &FormCinemaVol::info(Param p)
{
    using U = Ui::FormCinemaVol;
    static const ParamInfo params[ParamCount] = {
        {33, Field::MainMusicVolumeSing, Field::MainMusicVolumeDance, 41, &U::sldr_music, &U::spinBox_music, 2, 30.5f},
        {34, Field::MainDirectVolumeSing, Field::MainDirectVolumeDance, 41, &U::sldr_direct, &U::spinBox_direct, 2,
         30.5f},
        {35, Field::MainEffectVolumeSing, Field::MainEffectVolumeDance, 41, &U::sldr_effect, &U::spinBox_effect, 2,
         30.5f},
        {32, Field::MainVolumeSing, Field::MainVolumeDance, 41, &U::sldr_output, &U::spinBox_output, 2, 30.5f},
        {36, Field::MainLeftDelay, Field::MainLeftDelay, 0, &U::sldr_music_delay, &U::spinBox_music_delay, 10, 0.0f},
        {37, Field::MainRightDelay, Field::MainRightDelay, 0, &U::sldr_music_delay_2, &U::spinBox_music_delay_2, 10,
         0.0f},
        {16, Field::MainBalanceSing, Field::MainBalanceDance, 20, nullptr, nullptr, 1, 0.0f},
        {-1, Field::MainCompressor, Field::MainCompressor, 0, nullptr, nullptr, 1, 0.0f},
        {-1, Field::MainCompressorThreshold, Field::MainCompressorThreshold, 20, nullptr, nullptr, 1, 0.0f},
        {-1, Field::MainCompressorRatio, Field::MainCompressorRatio, 0, nullptr, nullptr, 1, 0.0f},
    };
    return params[p];
}

FormCinemaVol::FormCinemaVol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormCinemaVol>())
{
    m_ui->setupUi(this);
    // Numbers show and read with a "." whatever the user's locale.
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        m_ui->comboBox_balance->addItems(
            sideRatioTexts(QStringLiteral("右"), QStringLiteral("左右100%"), QStringLiteral("左")));
    }
    for (int p = 0; p < ParamCount; ++p)
        m_value[p] = info(Param(p)).initial;
    m_ui->Compwidget->lowerLimit = ThresholdLowDb;
    m_ui->Compwidget->upperLimit = ThresholdHighDb;
    m_ui->Compwidget->ratioHandleEnabled = 1;
    showValues();
    m_ui->THR_param->hide();
}

FormCinemaVol::~FormCinemaVol()
{
}

void FormCinemaVol::showState()
{
    applyCovers(true);
}

// The tick. The sends of a burst go out twice, the latest value each time.
void FormCinemaVol::onTimeOut()
{
    m_view.tick();
    const bool dance = danceSetInForce();
    for (Param p : {MusicVolume, DirectVolume, EffectVolume, OutputVolume, LeftDelay, RightDelay, Balance}) {
        if (!sendDue(p, [&] { return device()->sendMainParam(info(p).mainId, m_value[p]); }))
            continue;
        mirror(p, dance);
        // In the dance set one set value per tick; the rest wait.
        if (dance && info(p).twoSets())
            return;
    }
    pollCompressorDrag();
    sendDue(CompressorOn, [&] { return device()->sendCompressorOn(CompressorChannel, m_value[CompressorOn]); });
    sendDue(CompressorThreshold,
            [&] { return device()->sendCompressorThreshold(CompressorChannel, m_value[CompressorThreshold]); });
    sendDue(CompressorRatio, [&] { return device()->sendCompressorRatio(CompressorChannel, m_value[CompressorRatio]); });
}

bool FormCinemaVol::danceSetInForce() const
{
    return m_setup[SetupIndex::DanceFlag] == 1;
}

bool FormCinemaVol::userEdit(QWidget *control) const
{
    return !m_settingControls && control->hasFocus();
}

void FormCinemaVol::raise(Param p, int by)
{
    m_count[p] = std::uint8_t(std::min(255, m_count[p] + by));
}

bool FormCinemaVol::sendDue(Param p, const std::function<bool()> &send)
{
    return DueEdit::send(m_count[p], *device(), send);
}

void FormCinemaVol::mirror(Param p, bool dance)
{
    const ParamInfo &pi = info(p);
    parameterImage.setValue(dance ? pi.dance : pi.sing, m_value[p]);
}

// An edit still waiting for its tick belongs to the set it was made in: send
// it and write it there before the other set is loaded over it. The mode
// strip tells the unit about the new set only on its own next tick.
void FormCinemaVol::settlePendingSetValues()
{
    const bool dance = danceSetInForce();
    for (int i = 0; i < ParamCount; ++i) {
        const Param p = Param(i);
        if (!info(p).twoSets() || !m_count[p])
            continue;
        m_count[p] = 0;
        device()->sendMainParam(info(p).mainId, m_value[p]);
        mirror(p, dance);
    }
}

void FormCinemaVol::sliderMoved(Param p, int value)
{
    const ParamInfo &pi = info(p);
    if (!userEdit((*m_ui).*pi.slider))
        return;
    m_value[p] = std::uint8_t(value);
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*pi.spinBox)->setValue(double(value) / pi.stepsPerUnit - pi.offset);
    }
    raise(p);
}

void FormCinemaVol::spinBoxChanged(Param p, double value)
{
    const ParamInfo &pi = info(p);
    if (!userEdit((*m_ui).*pi.spinBox))
        return;
    // The box keeps what was typed; the step is what the unit can hold.
    const int step = int((float(value) + pi.offset) * float(pi.stepsPerUnit));
    m_value[p] = std::uint8_t(std::clamp(step, 0, 255));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*pi.slider)->setValue(m_value[p]);
    }
    raise(p);
}

void FormCinemaVol::on_sldr_output_valueChanged(int value) { sliderMoved(OutputVolume, value); }
void FormCinemaVol::on_sldr_direct_valueChanged(int value) { sliderMoved(DirectVolume, value); }
void FormCinemaVol::on_sldr_effect_valueChanged(int value) { sliderMoved(EffectVolume, value); }
void FormCinemaVol::on_sldr_music_valueChanged(int value) { sliderMoved(MusicVolume, value); }
void FormCinemaVol::on_sldr_music_delay_valueChanged(int value) { sliderMoved(LeftDelay, value); }
void FormCinemaVol::on_sldr_music_delay_2_valueChanged(int value) { sliderMoved(RightDelay, value); }
void FormCinemaVol::on_spinBox_output_valueChanged(double value) { spinBoxChanged(OutputVolume, value); }
void FormCinemaVol::on_spinBox_direct_valueChanged(double value) { spinBoxChanged(DirectVolume, value); }
void FormCinemaVol::on_spinBox_effect_valueChanged(double value) { spinBoxChanged(EffectVolume, value); }
void FormCinemaVol::on_spinBox_music_valueChanged(double value) { spinBoxChanged(MusicVolume, value); }
void FormCinemaVol::on_spinBox_music_delay_valueChanged(double value) { spinBoxChanged(LeftDelay, value); }
void FormCinemaVol::on_spinBox_music_delay_2_valueChanged(double value) { spinBoxChanged(RightDelay, value); }

void FormCinemaVol::setBalance(int balance)
{
    m_value[Balance] = std::uint8_t(balance);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->comboBox_balance->setCurrentIndex(std::clamp(balance, 0, m_ui->comboBox_balance->count() - 1));
    m_ui->sldr_balancd->setValue(balance);
}

void FormCinemaVol::on_sldr_balancd_valueChanged(int value)
{
    if (!userEdit(m_ui->sldr_balancd))
        return;
    setBalance(value);
    raise(Balance);
}

void FormCinemaVol::on_comboBox_balance_currentIndexChanged(int index)
{
    if (index < 0 || !userEdit(m_ui->comboBox_balance))
        return;
    setBalance(index);
    raise(Balance);
}

void FormCinemaVol::on_radio_comp_off_clicked(bool)
{
    m_value[CompressorOn] = m_ui->radio_comp_off->isChecked() ? 0 : 1;
    raise(CompressorOn);
}

void FormCinemaVol::on_radio_comp_on_clicked(bool checked)
{
    on_radio_comp_off_clicked(checked);
}

void FormCinemaVol::showThreshold()
{
    const int step = m_value[CompressorThreshold];
    m_ui->Compwidget->threshold = thresholdDb(std::min(step, ThresholdTopStep));
    m_ui->Compwidget->update();
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->slider_comp_threshold1->setValue(step);
    // Only when it differs: setting the box rewrites the text under the cursor.
    if (m_ui->spinbox_comp_threshold->value() != double(thresholdDb(step)))
        m_ui->spinbox_comp_threshold->setValue(thresholdDb(step));
}

void FormCinemaVol::showRatio()
{
    const int ratio = std::min<int>(m_value[CompressorRatio], RatioTopStep);
    m_ui->Compwidget->ratioIndex = std::uint8_t(ratio);
    m_ui->Compwidget->update();
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->slider_comp_ratio1->setValue(ratio);
    m_ui->spinbox_comp_ratio1->setCurrentIndex(ratio);
}

void FormCinemaVol::setThreshold(int threshold)
{
    m_value[CompressorThreshold] = std::uint8_t(std::clamp(threshold, 0, ThresholdTopStep));
    showThreshold();
}

void FormCinemaVol::setRatio(int ratio)
{
    m_value[CompressorRatio] = std::uint8_t(std::clamp(ratio, 0, RatioTopStep));
    showRatio();
}

void FormCinemaVol::on_slider_comp_threshold1_valueChanged(int value)
{
    if (!userEdit(m_ui->slider_comp_threshold1))
        return;
    setThreshold(value);
    raise(CompressorThreshold);
}

void FormCinemaVol::on_spinbox_comp_threshold_valueChanged(double value)
{
    if (!userEdit(m_ui->spinbox_comp_threshold))
        return;
    setThreshold(int((float(value) - ThresholdLowDb) * 2.0f));
    raise(CompressorThreshold);
}

void FormCinemaVol::on_slider_comp_ratio1_valueChanged(int value)
{
    if (!userEdit(m_ui->slider_comp_ratio1))
        return;
    setRatio(value);
    raise(CompressorRatio);
}

void FormCinemaVol::on_spinbox_comp_ratio1_currentIndexChanged(int index)
{
    if (index < 0 || !userEdit(m_ui->spinbox_comp_ratio1))
        return;
    setRatio(index);
    raise(CompressorRatio);
}

// A drag of a handle on the curve is taken on the tick: the threshold goes
// out on two ticks, the ratio once.
void FormCinemaVol::pollCompressorDrag()
{
    CompressorCur *curve = m_ui->Compwidget;
    const int handle = curve->lastMovedHandle;
    if (handle < 0)
        return;
    curve->lastMovedHandle = -1;
    if (handle == 0) {
        const int step = int((curve->threshold - curve->lowerLimit) * 2.0f);
        m_value[CompressorThreshold] = std::uint8_t(std::clamp(step, 0, ThresholdTopStep));
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        m_ui->spinbox_comp_threshold->setValue(thresholdDb(m_value[CompressorThreshold]));
        m_ui->slider_comp_threshold1->setValue(m_value[CompressorThreshold]);
        raise(CompressorThreshold, 2);
    } else if (handle == 1) {
        m_value[CompressorRatio] = std::uint8_t(std::min<int>(curve->ratioIndex, RatioTopStep));
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        m_ui->spinbox_comp_ratio1->setCurrentIndex(m_value[CompressorRatio]);
        m_ui->slider_comp_ratio1->setValue(m_value[CompressorRatio]);
        raise(CompressorRatio);
    }
}

void FormCinemaVol::showParam(Param p)
{
    const ParamInfo &pi = info(p);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    ((*m_ui).*pi.slider)->setValue(m_value[p]);
    ((*m_ui).*pi.spinBox)->setValue(double(m_value[p]) / pi.stepsPerUnit - pi.offset);
}

void FormCinemaVol::showSetValues()
{
    for (Param p : {MusicVolume, DirectVolume, EffectVolume, OutputVolume})
        showParam(p);
    setBalance(m_value[Balance]);
}

void FormCinemaVol::showValues()
{
    showThreshold();
    showRatio();
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        const bool on = m_value[CompressorOn] == 1;
        m_ui->radio_comp_on->setChecked(on);
        m_ui->radio_comp_off->setChecked(!on);
    }
    showSetValues();
    showParam(LeftDelay);
    showParam(RightDelay);
}

void FormCinemaVol::loadSet(bool dance)
{
    const ProgramImage image = parameterImage;
    for (int i = 0; i < ParamCount; ++i) {
        const ParamInfo &pi = info(Param(i));
        if (pi.twoSets())
            m_value[i] = std::uint8_t(image.value(dance ? pi.dance : pi.sing));
    }
}

void FormCinemaVol::changedance()
{
    settlePendingSetValues();
    device()->setupRecord(m_setup.data());
    loadSet(m_setup[SetupIndex::DanceFlag] != 0);
    showSetValues();
}

// What the covers lie over is also disabled, so that neither keys nor the
// wheel reach it. In automatic mode the unit picks the set, so the set values
// are covered too.
void FormCinemaVol::applyCovers(bool both)
{
    std::array<std::uint8_t, 30> setup{};
    device()->setupRecord(setup.data());
    const LockFlags flags = LockFlags::current(*device());
    const bool setCovered = flags.coverShown(LockGroup::SubParameters, true, setup[SetupIndex::ManualFlag]);
    PageValueSteps::setCovered(m_ui->THR_param,
                               {m_ui->sldr_output, m_ui->spinBox_output, m_ui->sldr_direct, m_ui->spinBox_direct,
                                m_ui->sldr_effect, m_ui->spinBox_effect, m_ui->sldr_music, m_ui->spinBox_music,
                                m_ui->groupBox_3, m_ui->sldr_balancd},
                               setCovered);
    if (!both)
        return;
    PageValueSteps::setCovered(m_ui->THR_param_2, {m_ui->groupBox_music_limit, m_ui->groupBox, m_ui->groupBox_2},
                               flags.isLocked(LockGroup::SubParameters));
}

void FormCinemaVol::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyCovers(false);
        break;
    case RefreshCode::ProgramImageLoaded: {
        const ProgramImage image = parameterImage;
        device()->setupRecord(m_setup.data());
        const bool dance = m_setup[SetupIndex::DanceFlag] == 1;
        for (int i = 0; i < ParamCount; ++i) {
            const ParamInfo &pi = info(Param(i));
            m_value[i] = std::uint8_t(image.value(dance ? pi.dance : pi.sing));
        }
        showValues();
        break;
    }
    default:
        break;
    }
}
