#include "FormMainParams.h"

#include "CompressorCur.h"
#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageEdits.h"
#include "PageTexts.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "ShownDevice.h"

#include "ui_FormMainParams.h"

#include <QButtonGroup>

#include <iterator>

namespace {
using ProgramImageLayout::Field;

constexpr int PitchSteps = 15;
constexpr float CurveThresholdFloor = -20.0f; // dBu at step 0
constexpr float CurveThresholdTop = 16.0f;
constexpr EditScale kThreshold{0.5, -CurveThresholdFloor, false};
constexpr int ByteTop = 0xFF;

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

// One value of the page: where it starts, the index of the music parameter
// command that sends it (-1: kept in the page) and where a loaded program
// keeps it, the controls that show it and what else follows an edit.
struct FormMainParams::Row {
    Value value;
    int start;
    int id;
    Field imageField;
    QSlider *Ui::FormMainParams::*slider;
    QDoubleSpinBox *Ui::FormMainParams::*box;
    QComboBox *Ui::FormMainParams::*list;
    EditScale scale;
    void (FormMainParams::*edited)();
};

const std::vector<FormMainParams::Row> &FormMainParams::rows()
{
    using U = Ui::FormMainParams;
    using F = FormMainParams;
    static const std::vector<Row> table = {
        {NoiseGate, 0, 3, Field::MusicNoiseGate, nullptr, nullptr, &U::combobox_noisegate, {}, nullptr},
        {Pitch, 7, 4, Field::MusicPitch, nullptr, nullptr, nullptr, {}, nullptr},
        {Optimise, 0, 8, Field::MusicEqOptimisation, nullptr, nullptr, &U::comboBox_optimize, {}, nullptr},
        {CompOn, 0, -1, {}, nullptr, nullptr, nullptr, {}, nullptr},
        {CompThreshold, 20, -1, {}, &U::slider_comp_threshold1, &U::spinbox_comp_threshold, nullptr, kThreshold,
         &F::setCurveThreshold},
        {CompRatio, 0, -1, {}, &U::slider_comp_ratio1, nullptr, &U::spinbox_comp_ratio1, {}, &F::setCurveRatio},
        {Balance, 20, -1, {}, &U::sldr_balancd, nullptr, &U::comboBox_balance, {}, nullptr},
        {Enhance, 0, -1, {}, nullptr, nullptr, &U::combobox_enhance, {}, nullptr},
    };
    return table;
}

FormMainParams::FormMainParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::FormMainParams>())
{
    m_ui->setupUi(this);
    m_ui->tabWidget_2->setCurrentIndex(0);
    PageEdits::typeRuleForAll(this);

    // Button n stands for pitch step n - 1.
    for (int n = 1; n <= PitchSteps; ++n)
        m_ui->pitchButtonGroup->setId(findChild<QAbstractButton *>(QStringLiteral("btnp%1").arg(n)), n - 1);
    m_buttons[Pitch] = m_ui->pitchButtonGroup;
    m_buttons[CompOn] = new QButtonGroup(this);
    m_buttons[CompOn]->addButton(m_ui->radio_comp_off, 0);
    m_buttons[CompOn]->addButton(m_ui->radio_comp_on, 1);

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

    for (const Row &r : rows()) {
        EditedValue &value = m_values[r.value];
        // Up to a byte: a loaded value beyond a control's range stays as loaded.
        value = EditedValue(0, ByteTop,
                            [this, &r](int v) { return r.id >= 0 ? device()->sendMainParam(r.id, v) != 0 : true; });
        value.load(r.start);
        const auto edited = [this, &r](int) {
            if (r.edited)
                (this->*r.edited)();
        };
        auto *controls = new EditedControls(value, *device(), this, r.scale);
        m_controls[r.value] = controls;
        if (m_buttons[r.value]) {
            controls->group(m_buttons[r.value]).everyClickCounts();
            continue;
        }
        if (r.slider)
            controls->slider((*m_ui).*r.slider);
        if (r.box)
            controls->spinBox((*m_ui).*r.box);
        if (r.list)
            PageEdits::list(*controls, (*m_ui).*r.list, edited);
        else
            controls->onEdited(edited);
    }
    setCurveThreshold();
    setCurveRatio();

    m_ui->groupBox_4->hide();
    m_ui->groupBox->hide();
    m_ui->groupBox_6->hide();
}

FormMainParams::~FormMainParams()
{
}

void FormMainParams::setCurveThreshold()
{
    m_ui->Compwidget->threshold = thresholdDb(at(CompThreshold));
    m_ui->Compwidget->update();
}

void FormMainParams::setCurveRatio()
{
    m_ui->Compwidget->ratioIndex = at(CompRatio);
    m_ui->Compwidget->update();
}

void FormMainParams::updateTexts()
{
    const std::uint8_t language = device()->language();
    if (!m_shownLanguage.changed(language))
        return;
    const bool chinese = language != 0;
    m_ui->combobox_noisegate->setItemText(0, chinese ? QStringLiteral("关") : QStringLiteral("Off"));
    applyPageTexts(this, Texts, int(std::size(Texts)), language);
    m_ui->tabWidget_2->setTabText(0, chinese ? QStringLiteral("压缩") : QStringLiteral("Limit"));
    m_ui->tabWidget_2->setTabText(1, chinese ? QStringLiteral("输入") : QStringLiteral("Input"));
}

void FormMainParams::showValues()
{
    for (EditedControls *controls : m_controls)
        controls->show();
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
        for (const Row &r : rows())
            if (r.id >= 0)
                m_values[r.value].load(image.value(r.imageField));
        showValues();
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
    for (const Row &r : rows())
        if (r.id >= 0)
            m_values[r.value].tick(*device());
}
