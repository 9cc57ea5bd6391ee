/*
 * Describes each value of the sub output page as a row of one constant table, giving its range,
 * start, scale, sender and controls, and builds the page around it. Current values live in
 * m_values, and both the controls and the compressor curve are redrawn from there. The constructor
 * therefore binds the values before it draws the curve. The set in use is read from the page's own
 * copy of the setup block.
 */
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include "ChannelIndex.h"
#include "CompressorAxes.h"
#include "WindowContext.h"

#include <QLocale>

namespace {
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;
using Scale = EditedControls::Scale;
using U = Ui::FormSubParams;
using V = FormSubParams;

// A scale turns a raw step into the number shown: step times the first figure, less the second.
// Step 41 shows as 0.0 here but as -10.0 with kFeedLevel, and the top step 61 as 10.0 and 0.0.
constexpr Scale kSubLevel{0.5, 20.5, false};
constexpr Scale kFeedLevel{0.5, 30.5, false};
constexpr Scale kThreshold{0.5, 20.0, false};
// Steps of a tenth: the top step 50 shows as 5.0.
constexpr Scale kDelay{0.1, 0.0, true};
constexpr int kLevelTop = 61;
// Step 72 shows as 16.0 and step 0 as -20.0, the same ends as the curve's limits set in the
// constructor; change them together.
constexpr int kThresholdTop = 72;
constexpr int kRatioTop = 6;
constexpr int kDelayTop = 50;
constexpr int kStartLevel = 41;
constexpr int kStartThreshold = 40; // 0.0 dBu
constexpr int kStartSelection = 1;  // dance
constexpr int kChannel = ChannelIndex::Sub;

// A level in dB, from -10 dB.
constexpr PageRow level(V::Value value, Scale scale)
{
    // Sender, limit and controls are left to the caller. Sing, dance and output volume add the
    // SubMax limit; the direct and music feeds keep the plain range.
    return PageRow(value).range(kLevelTop).startsAt(kStartLevel).scaled(scale);
}

// Rows with kept() have a place in the program image: a Field is one value for both sets, a
// SetField one per set. The volumes of the setup block and the sub mode have none, as they travel
// as setup bytes.
constexpr std::array<PageRow, V::ValueCount> kRows = {{
    // The sub's entries of the setup block.
    level(V::SingVolume, kSubLevel)
        .sends(&IDEVICE::setSetupByte, SetupIndex::SingVolume)
        .limitedBy(SetupLimit::SubMax)
        .box(formPart<&U::spinbox_sub_sing>),
    level(V::DanceVolume, kSubLevel)
        .sends(&IDEVICE::setSetupByte, SetupIndex::DanceVolume)
        .limitedBy(SetupLimit::SubMax)
        .box(formPart<&U::spinbox_sub_dance>),
    PageRow(V::SubMode)
        .sends(&IDEVICE::setSetupByte, SetupIndex::OperationMode)
        .range(1)
        .list(formPart<&U::comboBox_sub_mode>),
    // Sent as the volume of the set it picks.
    PageRow(V::Selection).range(1).startsAt(kStartSelection),
    // The compressor.
    PageRow(V::CompressorOn)
        .sends(&IDEVICE::sendCompressorOn, kChannel)
        .range(1)
        .kept(Field::SubCompressor)
        .buttons(formPart<&U::btn_comp_off>, formPart<&U::btn_comp_on>)
        .text(formPart<&U::groupBox_comp>, "压缩", "Compressor"),
    PageRow(V::CompressorThreshold)
        .sends(&IDEVICE::sendCompressorThreshold, kChannel)
        .range(kThresholdTop)
        .startsAt(kStartThreshold)
        .scaled(kThreshold)
        .kept(Field::SubCompressorThreshold)
        .slider(formPart<&U::slider_comp_threshold>)
        .box(formPart<&U::spinbox_comp_threshold>)
        .text(formPart<&U::cthr>, "阀值", "Threshold"),
    PageRow(V::CompressorRatio)
        .sends(&IDEVICE::sendCompressorRatio, kChannel)
        .range(kRatioTop)
        .kept(Field::SubCompressorRatio)
        .slider(formPart<&U::slider_comp_ratio>)
        .list(formPart<&U::spinbox_comp_ratio>)
        .text(formPart<&U::crat>, "比例", "Ratio"),
    // The sub's own parameters.
    PageRow(V::Delay)
        .sends(&IDEVICE::sendSubParam, 4)
        .range(kDelayTop)
        .scaled(kDelay)
        .kept(Field::SubMusicDelay)
        .slider(formPart<&U::sldr_delay>)
        .box(formPart<&U::spinBox_delay>)
        .text(formPart<&U::label_delay>, "延时", "Delay"),
    PageRow(V::Phase)
        .sends(&IDEVICE::sendSubParam, 1)
        .range(1)
        .kept(SetField::SubPhase)
        .buttons(formPart<&U::btn_phase_0>, formPart<&U::btn_phase_180>)
        .text(formPart<&U::groupBox_phase>, "相位", "Phase"),
    level(V::Direct, kFeedLevel)
        .sends(&IDEVICE::sendSubParam, 2)
        .kept(SetField::SubDirectVolume)
        .slider(formPart<&U::sldr_directgain>)
        .box(formPart<&U::spinBox_direct_gain>),
    level(V::Music, kFeedLevel)
        .sends(&IDEVICE::sendSubParam, 3)
        .kept(SetField::SubMusicVolume)
        .slider(formPart<&U::sldr_musicgain>)
        .box(formPart<&U::spinBox_music_gain>),
    level(V::Output, kSubLevel)
        .sends(&IDEVICE::sendSubParam, 0)
        .limitedBy(SetupLimit::SubMax)
        .kept(SetField::SubVolume)
        .slider(formPart<&U::sldr_outputgain>)
        .box(formPart<&U::spinBox_outputgain>),
}};
// The arrays are indexed by Value, so a value added to the enum without a row, or given two, stops
// the build here.
static_assert(PageRow::eachIndexOnce(kRows, V::ValueCount));
} // namespace

const std::array<PageRow, FormSubParams::ValueCount> &FormSubParams::rows()
{
    // The table has static storage, so the reference stays valid for the whole run.
    return kRows;
}

FormSubParams::FormSubParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormSubParams>())
{
    m_ui->setupUi(this);
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    CompressorCur *curve = m_ui->Compwidget;
    CompressorAxes::label(*curve);
    curve->upperLimit = 16.0f;
    // update() only schedules a paint, so the repeated calls here end in one repaint once the
    // event loop runs.
    curve->update();
    curve->lowerLimit = -20.0f;
    curve->update();
    curve->ratioHandleEnabled = 1;
    curve->update();
    // No drag has happened yet: the first tick must not send the threshold.
    curve->lastMovedHandle = -1;
    // Until a value is edited or loaded it counts as made in the sing set.
    m_madeIn.fill(ProgramSet::Sing);
    // Has to come before showCurve(), which reads the threshold and ratio from m_values; the
    // starting threshold step 40 puts the handle at 0.0.
    bind();
    showCurve();
    // Each cover is passed together with the controls beneath it, so that covering also disables
    // them; false leaves them usable.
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

FormSubParams::ProgramSet FormSubParams::setInUse() const
{
    // Answers from m_setup and does not ask the model, so the result changes only when that copy
    // is refilled.
    return ProgramImageLayout::setNamedBy(m_setup.at(SetupIndex::DanceFlag));
}

// --- showing values ---------------------------------------------------------

void FormSubParams::showCurve()
{
    CompressorCur *curve = m_ui->Compwidget;
    // The curve works in shown units, not steps: step 52 becomes 52 * 0.5 - 20.0 = 6.0.
    curve->threshold = float(kThreshold.shown(m_values[CompressorThreshold].value()));
    curve->update();
    // The ratio is passed as a plain index from 0 to kRatioTop, so the narrowing cast loses
    // nothing.
    curve->ratioIndex = std::uint8_t(m_values[CompressorRatio].value());
    curve->update();
}

// Entries of m_controls may be null and are skipped: the Selection row, for one, names no control.
// The curve is drawn separately because it is not among the bound controls.
void FormSubParams::showValues()
{
    showCurve();
    // A program holds no mode: the list keeps the unit's, from the setup read.
    for (int v = 0; v < ValueCount; ++v)
        if (m_controls[v] && v != SubMode)
            m_controls[v]->show();
}
