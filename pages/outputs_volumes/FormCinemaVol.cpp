#include "FormCinemaVol.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageValueSteps.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "ShownDevice.h"
#include "SideRatioTexts.h"
#include "DeviceSetupBlock.h"

#include "ui_FormCinemaVol.h"
#include "TickDemand.h"

#include <QButtonGroup>
#include <QLocale>
#include <QSignalBlocker>

namespace {
using ProgramImageLayout::Field;
using Scale = EditedControls::Scale;

// The unit numbers the main output's compressor 1.
constexpr int CompressorChannel = 1;
constexpr float ThresholdLowDb = -20.0f;
constexpr float ThresholdHighDb = 16.0f;

constexpr Scale kVolume{0.5, 30.5, false};
constexpr Scale kDelay{0.1, 0.0, false};
constexpr Scale kThreshold{0.5, -ThresholdLowDb, false};
}

// One value of the page: its wire id, its place in the image, its start value
// and its largest value.
struct FormCinemaVol::ParamInfo {
    int mainId;  // for sendMainParam; the compressor values have their own senders
    Field sing;  // the image byte, or the sing-set byte of a two-set value
    Field dance; // the dance-set byte; equal to sing for a one-set value
    int initial;
    int top;

    bool twoSets() const { return sing != dance; }
};

const FormCinemaVol::ParamInfo &FormCinemaVol::info(Param p)
{
    static const ParamInfo params[ParamCount] = {
        {33, Field::MainMusicVolumeSing, Field::MainMusicVolumeDance, 41, 61},
        {34, Field::MainDirectVolumeSing, Field::MainDirectVolumeDance, 41, 61},
        {35, Field::MainEffectVolumeSing, Field::MainEffectVolumeDance, 41, 61},
        {32, Field::MainVolumeSing, Field::MainVolumeDance, 41, 61},
        {36, Field::MainLeftDelay, Field::MainLeftDelay, 0, 50},
        {37, Field::MainRightDelay, Field::MainRightDelay, 0, 50},
        {16, Field::MainBalanceSing, Field::MainBalanceDance, 20, 40},
        {-1, Field::MainCompressor, Field::MainCompressor, 0, 1},
        {-1, Field::MainCompressorThreshold, Field::MainCompressorThreshold, 20, 72},
        {-1, Field::MainCompressorRatio, Field::MainCompressorRatio, 0, 6},
    };
    return params[p];
}

FormCinemaVol::FormCinemaVol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::FormCinemaVol>())
{
    m_ui->setupUi(this);
    // Numbers show and read with a "." whatever the user's locale.
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    {
        const QSignalBlocker blocker(m_ui->comboBox_balance);
        m_ui->comboBox_balance->addItems(
            sideRatioTexts(QStringLiteral("右"), QStringLiteral("左右100%"), QStringLiteral("左")));
    }
    m_ui->Compwidget->lowerLimit = ThresholdLowDb;
    m_ui->Compwidget->upperLimit = ThresholdHighDb;
    m_ui->Compwidget->ratioHandleEnabled = 1;
    bind();
    showCurve();
    m_ui->THR_param->hide();
}

FormCinemaVol::~FormCinemaVol()
{
}

// Every value with the controls that show it; the tick sends it.
void FormCinemaVol::bind()
{
    for (int i = 0; i < ParamCount; ++i) {
        const Param p = Param(i);
        m_value[p] = EditedValue(0, info(p).top, [this, p](int v) { return send(p, v); });
        m_value[p].load(info(p).initial);
    }
    const auto controls = [this](Param p, Scale scale = {}) {
        m_controls[p] = new EditedControls(m_value[p], *device(), this, scale);
        return m_controls[p];
    };
    using U = Ui::FormCinemaVol;
    const struct {
        Param param;
        QSlider *U::*slider;
        QDoubleSpinBox *U::*spinBox;
        Scale scale;
    } twins[] = {
        {MusicVolume, &U::sldr_music, &U::spinBox_music, kVolume},
        {DirectVolume, &U::sldr_direct, &U::spinBox_direct, kVolume},
        {EffectVolume, &U::sldr_effect, &U::spinBox_effect, kVolume},
        {OutputVolume, &U::sldr_output, &U::spinBox_output, kVolume},
        {LeftDelay, &U::sldr_music_delay, &U::spinBox_music_delay, kDelay},
        {RightDelay, &U::sldr_music_delay_2, &U::spinBox_music_delay_2, kDelay},
        {CompressorThreshold, &U::slider_comp_threshold1, &U::spinbox_comp_threshold, kThreshold},
    };
    for (const auto &t : twins)
        controls(t.param, t.scale)->slider((*m_ui).*t.slider).spinBox((*m_ui).*t.spinBox);
    controls(Balance)->slider(m_ui->sldr_balancd).focusedList(m_ui->comboBox_balance);
    controls(CompressorRatio)->slider(m_ui->slider_comp_ratio1).focusedList(m_ui->spinbox_comp_ratio1);
    auto *on = new QButtonGroup(this);
    on->addButton(m_ui->radio_comp_off, 0);
    on->addButton(m_ui->radio_comp_on, 1);
    controls(CompressorOn)->group(on).everyClickCounts();
    for (Param p : {CompressorThreshold, CompressorRatio})
        m_controls[p]->onEdited([this](int) { showCurve(); });
}

void FormCinemaVol::showState()
{
    applyCovers(true);
}

bool FormCinemaVol::send(Param p, int value)
{
    switch (p) {
    case CompressorOn:
        return device()->sendCompressorOn(CompressorChannel, value);
    case CompressorThreshold:
        return device()->sendCompressorThreshold(CompressorChannel, value);
    case CompressorRatio:
        return device()->sendCompressorRatio(CompressorChannel, value);
    default:
        break;
    }
    const bool queued = device()->sendMainParam(info(p).mainId, value);
    // Into the set in force; the compressor is never written into the image.
    const ParamInfo &pi = info(p);
    parameterImage.setValue(danceSetInForce() ? pi.dance : pi.sing, value);
    return queued;
}

// The tick. The sends of a burst go out twice, the latest value each time.
void FormCinemaVol::onTimeOut()
{
    m_view.tick();
    const bool dance = danceSetInForce();
    for (Param p : {MusicVolume, DirectVolume, EffectVolume, OutputVolume, LeftDelay, RightDelay, Balance}) {
        if (!m_value[p].tick(*device()))
            continue;
        // In the dance set one set value per tick; the rest wait.
        if (dance && info(p).twoSets()) {
            TickDemand::raise();
            return;
        }
    }
    pollCompressorDrag();
    for (Param p : {CompressorOn, CompressorThreshold, CompressorRatio})
        m_value[p].tick(*device());
}

bool FormCinemaVol::danceSetInForce() const
{
    return m_setup[SetupIndex::DanceFlag] == 1;
}

// An edit still waiting for its tick belongs to the set it was made in: send
// it and write it there before the other set is loaded over it. The mode
// strip tells the unit about the new set only on its own next tick.
void FormCinemaVol::settlePendingSetValues()
{
    for (int i = 0; i < ParamCount; ++i)
        if (info(Param(i)).twoSets())
            m_value[i].flush(*device());
}

void FormCinemaVol::showCurve()
{
    CompressorCur *curve = m_ui->Compwidget;
    curve->threshold = float(kThreshold.shown(m_value[CompressorThreshold].value()));
    curve->ratioIndex = std::uint8_t(m_value[CompressorRatio].value());
    curve->update();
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
        m_value[CompressorThreshold].editAgain(step);
        m_value[CompressorThreshold].editAgain(step);
        m_controls[CompressorThreshold]->show();
    } else if (handle == 1) {
        m_value[CompressorRatio].editAgain(curve->ratioIndex);
        m_controls[CompressorRatio]->show();
    }
}

void FormCinemaVol::showSetValues()
{
    for (Param p : {MusicVolume, DirectVolume, EffectVolume, OutputVolume, Balance})
        m_controls[p]->show();
}

void FormCinemaVol::showValues()
{
    for (EditedControls *controls : m_controls)
        controls->show();
    showCurve();
}

void FormCinemaVol::loadSet(bool dance)
{
    const ProgramImage image = parameterImage;
    for (int i = 0; i < ParamCount; ++i) {
        const ParamInfo &pi = info(Param(i));
        if (pi.twoSets())
            m_value[i].load(image.value(dance ? pi.dance : pi.sing));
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
            m_value[i].load(image.value(dance ? pi.dance : pi.sing));
        }
        showValues();
        break;
    }
    default:
        break;
    }
}
