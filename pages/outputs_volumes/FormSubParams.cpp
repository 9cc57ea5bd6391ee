#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
constexpr StepScale kFeedLevel{0.5, 30.5, false, 61};
constexpr StepScale kDelay{0.1, 0.0, true, 50};

constexpr std::uint8_t kStartValues[FormSubParams::ValueCount] = {41, 41, 41, 0, 0, 0, 40, 0, 41, 41, 0, 1};
} // namespace

const FormSubParams::LevelRow *FormSubParams::row(Value v)
{
    static const LevelRow rows[] = {
        {Output, &Ui::FormSubParams::sldr_outputgain, &Ui::FormSubParams::spinBox_outputgain, kSubLevel},
        {Direct, &Ui::FormSubParams::sldr_directgain, &Ui::FormSubParams::spinBox_direct_gain, kFeedLevel},
        {Music, &Ui::FormSubParams::sldr_musicgain, &Ui::FormSubParams::spinBox_music_gain, kFeedLevel},
        {Delay, &Ui::FormSubParams::sldr_delay, &Ui::FormSubParams::spinBox_delay, kDelay},
        {CompressorThreshold, &Ui::FormSubParams::slider_comp_threshold, &Ui::FormSubParams::spinbox_comp_threshold,
         kThreshold},
    };
    for (const LevelRow &r : rows)
        if (r.value == v)
            return &r;
    return nullptr;
}

FormSubParams::FormSubParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormSubParams>())
{
    m_ui->setupUi(this);
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    CompressorCur *curve = m_ui->Compwidget;
    curve->upperLimit = 16.0f;
    curve->update();
    curve->lowerLimit = -20.0f;
    curve->update();
    curve->ratioHandleEnabled = 1;
    curve->update();
    // No drag has happened yet: the first tick must not send the threshold.
    curve->lastMovedHandle = -1;
    std::copy(std::begin(kStartValues), std::end(kStartValues), m_values.begin());
    m_counts.fill(0);
    m_madeIn.fill(ProgramSet::Sing);
    m_language = 37;
    showValues();
    PageValueSteps::setCovered(m_ui->THR_param, {m_ui->sldr_directgain, m_ui->spinBox_direct_gain, m_ui->sldr_musicgain,
                                               m_ui->spinBox_music_gain, m_ui->groupBox_sub_phase12}, false);
    PageValueSteps::setCovered(m_ui->THR_vol, {m_ui->sldr_outputgain, m_ui->spinBox_outputgain}, false);
    // The delay and compressor cover stays until the first tick has read the locks.
    PageValueSteps::setCovered(m_ui->THR_param_2, {m_ui->sldr_delay, m_ui->spinBox_delay, m_ui->groupBox_comp}, true);
    m_ui->pushButton_sing->setChecked(true);
    m_ui->pushButton_dance->setChecked(false);
}

FormSubParams::~FormSubParams()
{
}

FormSubParams::ProgramSet FormSubParams::loadSet() const
{
    return m_setup.at(SetupIndex::DanceFlag) != 0 ? ProgramSet::Dance : ProgramSet::Sing;
}

FormSubParams::ProgramSet FormSubParams::mirrorSet() const
{
    return m_setup.at(SetupIndex::DanceFlag) == 1 ? ProgramSet::Dance : ProgramSet::Sing;
}

void FormSubParams::raise(Value v)
{
    ++m_counts[v];
    m_madeIn[v] = mirrorSet();
}

// --- showing values ---------------------------------------------------------

void FormSubParams::showRow(Value v)
{
    const LevelRow *r = row(v);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    ((*m_ui).*r->slider)->setValue(m_values[v]);
    ((*m_ui).*r->spinBox)->setValue(r->scale.shown(m_values[v]));
}

void FormSubParams::showCurve()
{
    CompressorCur *curve = m_ui->Compwidget;
    curve->threshold = float(kThreshold.shown(m_values[CompressorThreshold]));
    curve->update();
    curve->ratioIndex = std::uint8_t(std::min<int>(m_values[CompressorRatio], kRatioTop));
    curve->update();
}

void FormSubParams::showRatio()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    m_ui->slider_comp_ratio->setValue(m_values[CompressorRatio]);
    m_ui->spinbox_comp_ratio->setCurrentIndex(std::min<int>(m_values[CompressorRatio], kRatioTop));
}

void FormSubParams::showPhase()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    const bool inverted = m_values[Phase] != 0;
    m_ui->btn_phase_0->setChecked(!inverted);
    m_ui->btn_phase_180->setChecked(inverted);
}

void FormSubParams::showValues()
{
    showCurve();
    showRow(CompressorThreshold);
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        m_ui->btn_comp_on->setChecked(m_values[CompressorOn] != 0);
        m_ui->btn_comp_off->setChecked(m_values[CompressorOn] == 0);
    }
    showRatio();
    showPhase();
    showRow(Delay);
    showRow(Output);
    showRow(Direct);
    showRow(Music);
}
