#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include "ShownDevice.h"

#include <QButtonGroup>
#include <QLocale>

namespace {
constexpr Scale kFeedLevel{0.5, 30.5, false};
constexpr Scale kDelay{0.1, 0.0, true};
constexpr int kDelayTop = 50;
constexpr int kStartLevel = 41;
constexpr int kStartThreshold = 40; // 0.0 dBu
} // namespace

const std::vector<FormSubParams::Row> &FormSubParams::rows()
{
    using U = Ui::FormSubParams;
    static const std::vector<Row> table = {
        {Output, kSubLevel, kLevelTop, kStartLevel, &U::sldr_outputgain, &U::spinBox_outputgain, {}, {}, {}},
        {Direct, kFeedLevel, kLevelTop, kStartLevel, &U::sldr_directgain, &U::spinBox_direct_gain, {}, {}, {}},
        {Music, kFeedLevel, kLevelTop, kStartLevel, &U::sldr_musicgain, &U::spinBox_music_gain, {}, {}, {}},
        {Delay, kDelay, kDelayTop, 0, &U::sldr_delay, &U::spinBox_delay, {}, {}, {}},
        {Phase, {}, 1, 0, {}, {}, {}, &U::btn_phase_0, &U::btn_phase_180},
        {CompressorOn, {}, 1, 0, {}, {}, {}, &U::btn_comp_off, &U::btn_comp_on},
        {CompressorThreshold, kThreshold, kThresholdTop, kStartThreshold, &U::slider_comp_threshold,
         &U::spinbox_comp_threshold, {}, {}, {}},
        {CompressorRatio, {}, kRatioTop, 0, &U::slider_comp_ratio, {}, &U::spinbox_comp_ratio, {}, {}},
        {SingVolume, kSubLevel, kLevelTop, kStartLevel, {}, &U::spinbox_sub_sing, {}, {}, {}},
        {DanceVolume, kSubLevel, kLevelTop, kStartLevel, {}, &U::spinbox_sub_dance, {}, {}, {}},
        {SubMode, {}, 1, 0, {}, {}, &U::comboBox_sub_mode, {}, {}},
    };
    return table;
}

FormSubParams::FormSubParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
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
    m_madeIn.fill(ProgramSet::Sing);
    bind();
    showCurve();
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

// --- showing values ---------------------------------------------------------

void FormSubParams::showCurve()
{
    CompressorCur *curve = m_ui->Compwidget;
    curve->threshold = float(kThreshold.shown(m_values[CompressorThreshold].value()));
    curve->update();
    curve->ratioIndex = std::uint8_t(m_values[CompressorRatio].value());
    curve->update();
}

void FormSubParams::showValues()
{
    showCurve();
    for (EditedControls *controls : m_controls)
        if (controls)
            controls->show();
}
