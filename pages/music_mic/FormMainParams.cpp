#include "FormMainParams.h"

#include "CompressorCur.h"
#include "DueEdit.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageTexts.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"

#include "ui_FormMainParams.h"

#include <QButtonGroup>
#include <QScopedValueRollback>

#include <iterator>

namespace {
using ProgramImageLayout::Field;

constexpr int PitchSteps = 15;
constexpr float CurveThresholdFloor = -20.0f; // dBu at step 0
constexpr float CurveThresholdTop = 16.0f;

float thresholdDb(int step)
{
    return step * 0.5f + CurveThresholdFloor;
}

const PageText Texts[] = {
    {"label_noisegate", "噪声门", "Noisegate"},
    {"label_cat", "上冲时间", "Attack time"},
    {"label_lat", "上冲时间", "Attack time"},
    {"label_cre", "释放时间", "Release time"},
    {"label_lre", "释放时间", "Release time"},
    {"label_cth", "阀值", "Threshold"},
    {"label_ltr", "阀值", "Threshold"},
    {"label_cra", "比例", "Ratio"},
    {"label_delay", "延时", "Delay"},
    {"label_lho", "保持时间", "Hold time"},
    {"label_lowcut", "低切", "Lowcut"},
    {"label_m_d_g", "直达声音量", "Direct Vol"},
    {"label_m_e_g", "回声音量", "Echo Vol"},
    {"label_m_r_g", "混响音量", "Reverb Vol"},
    {"btn_direct_mute", "静音", "Mute"},
    {"btn_echo_mute", "静音", "Mute"},
    {"btn_reverb_mute", "静音", "Mute"},
    {"label_m_d_p", "相位", "Phase"},
    {"label_m_e_p", "相位", "Phase"},
    {"label_m_r_p", "相位", "Phase"},
    {"label_phasel", "音乐左相位", "Music Left Phase"},
    {"label_phaser", "音乐右相位", "Music Right phase"},
    {"radio_comp_off", "关", "OFF"},
    {"radio_comp_on", "开", "ON"},
    {"radio_limit_off", "关", "OFF"},
    {"radio_limit_on", "开", "ON"},
    {"label_tit", "音乐", "音乐"},
};
}

// A value the unit receives: its member and counter, the index of the music
// parameter command and where a loaded program keeps it.
struct FormMainParams::SentParam {
    std::uint8_t FormMainParams::*value;
    std::uint8_t FormMainParams::*count;
    int index;
    Field imageField;
};

const QList<FormMainParams::SentParam> &FormMainParams::sentParams()
{
    // In the order the tick sends them.
    static const QList<SentParam> params = {
        {&FormMainParams::noiseGate, &FormMainParams::noiseGateCount, 3, Field::MusicNoiseGate},
        {&FormMainParams::pitch, &FormMainParams::pitchCount, 4, Field::MusicPitch},
        {&FormMainParams::optimise, &FormMainParams::optimiseCount, 8, Field::MusicEqOptimisation},
    };
    return params;
}

FormMainParams::FormMainParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormMainParams>())
{
    m_ui->setupUi(this);
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        m_ui->tabWidget_2->setCurrentIndex(0);
        m_ui->comboBox_balance->setCurrentIndex(20);
    }
    for (int n = 1; n <= PitchSteps; ++n)
        pitchButtons.append(findChild<QAbstractButton *>(QStringLiteral("btnp%1").arg(n)));
    connect(m_ui->pitchButtonGroup, &QButtonGroup::buttonClicked, this, &FormMainParams::pitchButtonClicked);

    m_ui->spinbox_delay->setType(90);
    m_ui->spinbox_comp_threshold2->setType(160);

    m_ui->Compwidget->lowerLimit = CurveThresholdFloor;
    m_ui->Compwidget->update();
    m_ui->Compwidget->upperLimit = CurveThresholdTop;
    m_ui->Compwidget->update();
    m_ui->Compwidget->ratioHandleEnabled = 1;
    m_ui->Compwidget->update();

    m_ui->THR_param->hide();
    m_ui->THR_pitch->hide();

    textLanguage = 37;
    applyMainToWidgets();

    m_ui->groupBox_4->hide();
    m_ui->groupBox->hide();
    m_ui->groupBox_6->hide();
}

FormMainParams::~FormMainParams()
{
}

bool FormMainParams::isEdit(const QWidget *control) const
{
    return !m_settingControls && control->hasFocus();
}

void FormMainParams::pitchButtonClicked()
{
    for (int n = 0; n < pitchButtons.size(); ++n)
        if (pitchButtons[n]->isChecked())
            pitch = std::uint8_t(n);
    ++pitchCount;
}

void FormMainParams::on_combobox_noisegate_currentIndexChanged(int index)
{
    if (!isEdit(m_ui->combobox_noisegate))
        return;
    noiseGate = std::uint8_t(index);
    ++noiseGateCount;
}

void FormMainParams::on_comboBox_optimize_currentIndexChanged(int index)
{
    if (!isEdit(m_ui->comboBox_optimize))
        return;
    optimise = std::uint8_t(index);
    ++optimiseCount;
}

void FormMainParams::on_comboBox_balance_currentIndexChanged(int index)
{
    if (!isEdit(m_ui->comboBox_balance))
        return;
    balance = std::uint8_t(index);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->sldr_balancd->setValue(index);
    ++balanceCount;
}

void FormMainParams::on_sldr_balancd_valueChanged(int value)
{
    if (!isEdit(m_ui->sldr_balancd))
        return;
    balance = std::uint8_t(value);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->comboBox_balance->setCurrentIndex(value);
    ++balanceCount;
}

void FormMainParams::on_combobox_enhance_currentIndexChanged(int index)
{
    if (!isEdit(m_ui->combobox_enhance))
        return;
    enhance = std::uint8_t(index);
    ++enhanceCount;
}

void FormMainParams::on_radio_comp_on_clicked(bool)
{
    compOn = m_ui->radio_comp_off->isChecked() ? 0 : 1;
    ++compOnCount;
}

void FormMainParams::on_radio_comp_off_clicked(bool)
{
    compOn = m_ui->radio_comp_off->isChecked() ? 0 : 1;
    ++compOnCount;
}

void FormMainParams::setCurveThreshold()
{
    m_ui->Compwidget->threshold = thresholdDb(compThreshold);
    m_ui->Compwidget->update();
}

void FormMainParams::setCurveRatio()
{
    m_ui->Compwidget->ratioIndex = compRatio;
    m_ui->Compwidget->update();
}

void FormMainParams::on_slider_comp_threshold1_valueChanged(int value)
{
    if (!isEdit(m_ui->slider_comp_threshold1))
        return;
    compThreshold = std::uint8_t(value);
    setCurveThreshold();
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->spinbox_comp_threshold->setValue(thresholdDb(value));
    ++compThresholdCount;
}

void FormMainParams::on_spinbox_comp_threshold_valueChanged(double value)
{
    if (!isEdit(m_ui->spinbox_comp_threshold))
        return;
    compThreshold = std::uint8_t(int((float(value) - CurveThresholdFloor) * 2.0f));
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->slider_comp_threshold1->setValue(compThreshold);
    setCurveThreshold();
    // Only when it differs: setting the box rewrites the text being typed.
    if (m_ui->spinbox_comp_threshold->value() != thresholdDb(compThreshold))
        m_ui->spinbox_comp_threshold->setValue(thresholdDb(compThreshold));
    ++compThresholdCount;
}

void FormMainParams::on_slider_comp_ratio1_valueChanged(int value)
{
    if (isEdit(m_ui->slider_comp_ratio1)) {
        compRatio = std::uint8_t(value);
        setCurveRatio();
        ++compRatioCount;
    }
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->spinbox_comp_ratio1->setCurrentIndex(compRatio);
}

void FormMainParams::on_spinbox_comp_ratio1_currentIndexChanged(int index)
{
    if (!isEdit(m_ui->spinbox_comp_ratio1))
        return;
    compRatio = std::uint8_t(index);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->slider_comp_ratio1->setValue(index);
    setCurveRatio();
    ++compRatioCount;
}

void FormMainParams::updateTexts()
{
    const int language = device()->language();
    if (textLanguage == language)
        return;
    textLanguage = std::uint8_t(language);
    const bool chinese = language != 0;
    m_ui->combobox_noisegate->setItemText(0, chinese ? QStringLiteral("关") : QStringLiteral("Off"));
    applyPageTexts(this, Texts, int(std::size(Texts)), language);
    m_ui->tabWidget_2->setTabText(0, chinese ? QStringLiteral("压缩") : QStringLiteral("Limit"));
    m_ui->tabWidget_2->setTabText(1, chinese ? QStringLiteral("输入") : QStringLiteral("Input"));
}

void FormMainParams::applyMainToWidgets()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->combobox_noisegate->setCurrentIndex(noiseGate);
    m_ui->comboBox_optimize->setCurrentIndex(optimise);
    if (pitch < PitchSteps)
        pitchButtons[pitch]->setChecked(true);
}

void FormMainParams::applyLocks()
{
    const LockFlags flags = LockFlags::current(*device());
    // The cover only takes the mouse; disabling the controls also stops keys and wheel.
    const bool paramLocked = flags.isLocked(LockGroup::MusicParameters);
    m_ui->THR_param->setVisible(paramLocked);
    m_ui->combobox_noisegate->setEnabled(!paramLocked);
    m_ui->comboBox_optimize->setEnabled(!paramLocked);
    const bool pitchLocked = flags.isLocked(LockGroup::MusicPitch);
    m_ui->THR_pitch->setVisible(pitchLocked);
    m_ui->groupBox_music_pitch->setEnabled(!pitchLocked);
}

void FormMainParams::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    case RefreshCode::ProgramImageLoaded: {
        const ProgramImage image = parameterImage;
        for (const SentParam &p : sentParams())
            this->*p.value = std::uint8_t(image.value(p.imageField));
        applyMainToWidgets();
        break;
    }
    default:
        break;
    }
}

void FormMainParams::showState()
{
    updateTexts();
}

void FormMainParams::onTimeOut()
{
    m_view.tick();
    for (const SentParam &p : sentParams())
        DueEdit::send(this->*p.count, *device(), [&] { return device()->sendMainParam(p.index, this->*p.value); });
}

void FormMainParams::TimeOutSlot() {}
