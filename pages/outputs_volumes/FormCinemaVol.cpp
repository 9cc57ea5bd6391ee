#include "FormCinemaVol.h"

#include "CompressorAxes.h"
#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageValueSteps.h"
#include "ProgramImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "WindowContext.h"
#include "SideRatioTexts.h"
#include "DeviceSetupBlock.h"

#include "ui_FormCinemaVol.h"
#include "TickDemand.h"

#include <QLocale>
#include <QSignalBlocker>

namespace {
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;
using Scale = EditedControls::Scale;
using U = Ui::FormCinemaVol;
using V = FormCinemaVol;

// The unit numbers the main output's compressor 1.
constexpr int CompressorChannel = 1;
constexpr float ThresholdLowDb = -20.0f;
constexpr float ThresholdHighDb = 16.0f;

constexpr Scale kVolume{0.5, 30.5, false};
constexpr Scale kDelay{0.1, 0.0, false};
constexpr Scale kThreshold{0.5, -ThresholdLowDb, false};

// A volume of the main output: a byte per set, shown in dB from -10 dB.
constexpr PageRow volume(V::Param param, int id, SetField field)
{
    return PageRow(param).sends(&IDEVICE::sendMainParam, id).range(61).startsAt(41).scaled(kVolume).kept(field);
}

// A delay: one byte for both sets.
constexpr PageRow delay(V::Param param, int id, Field field)
{
    return PageRow(param).sends(&IDEVICE::sendMainParam, id).range(50).scaled(kDelay).kept(field);
}

// One row a value, in the order the tick sends them.
constexpr PageRow kRows[] = {
    volume(V::MusicVolume, 33, SetField::MainMusicVolume)
        .slider(formPart<&U::sldr_music>)
        .box(formPart<&U::spinBox_music>),
    volume(V::DirectVolume, 34, SetField::MainDirectVolume)
        .slider(formPart<&U::sldr_direct>)
        .box(formPart<&U::spinBox_direct>),
    volume(V::EffectVolume, 35, SetField::MainEffectVolume)
        .slider(formPart<&U::sldr_effect>)
        .box(formPart<&U::spinBox_effect>),
    volume(V::OutputVolume, 32, SetField::MainVolume)
        .slider(formPart<&U::sldr_output>)
        .box(formPart<&U::spinBox_output>),
    delay(V::LeftDelay, 36, Field::MainLeftDelay)
        .slider(formPart<&U::sldr_music_delay>)
        .box(formPart<&U::spinBox_music_delay>),
    delay(V::RightDelay, 37, Field::MainRightDelay)
        .slider(formPart<&U::sldr_music_delay_2>)
        .box(formPart<&U::spinBox_music_delay_2>),
    PageRow(V::Balance)
        .sends(&IDEVICE::sendMainParam, 16)
        .range(40)
        .startsAt(20)
        .kept(SetField::MainBalance)
        .slider(formPart<&U::sldr_balancd>)
        .list(formPart<&U::comboBox_balance>),
    // The compressor is read from a loaded program but never written into the image.
    PageRow(V::CompressorOn)
        .sends(&IDEVICE::sendCompressorOn, CompressorChannel)
        .range(1)
        .kept(Field::MainCompressor)
        .buttons(formPart<&U::radio_comp_off>, formPart<&U::radio_comp_on>),
    PageRow(V::CompressorThreshold)
        .sends(&IDEVICE::sendCompressorThreshold, CompressorChannel)
        .range(72)
        .startsAt(20)
        .scaled(kThreshold)
        .kept(Field::MainCompressorThreshold)
        .slider(formPart<&U::slider_comp_threshold1>)
        .box(formPart<&U::spinbox_comp_threshold>),
    PageRow(V::CompressorRatio)
        .sends(&IDEVICE::sendCompressorRatio, CompressorChannel)
        .range(6)
        .kept(Field::MainCompressorRatio)
        .slider(formPart<&U::slider_comp_ratio1>)
        .list(formPart<&U::spinbox_comp_ratio1>),
};
static_assert(PageRow::eachIndexOnce(kRows, V::ParamCount));

constexpr bool isCompressor(int param)
{
    return param >= V::CompressorOn;
}
} // namespace

FormCinemaVol::FormCinemaVol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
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
    CompressorAxes::label(*m_ui->Compwidget);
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
    for (const PageRow &row : kRows) {
        const int p = row.index();
        m_value[p] = row.editedValue([this, &row](int v) { return send(row, v); });
        m_controls[p] = row.bind(m_value[p], m_ui.get(), *device(), this);
    }
    for (Param p : {CompressorThreshold, CompressorRatio})
        m_controls[p]->onEdited([this](int) { showCurve(); });
}

void FormCinemaVol::showState()
{
    applyCovers(true);
}

bool FormCinemaVol::send(const PageRow &row, int value)
{
    const bool queued = (device()->*row.sender())(row.id(), value) != 0;
    // Into the set in force; the compressor is never written into the image.
    if (!isCompressor(row.index()))
        device()->liveImage().setValue(*row.keptIn(setInForce()), value);
    return queued;
}

// The tick. The sends of a burst go out twice, the latest value each time.
void FormCinemaVol::onTimeOut()
{
    m_view.tick();
    const bool dance = setInForce() == ProgramSet::Dance;
    for (const PageRow &row : kRows) {
        if (row.index() == CompressorOn)
            pollCompressorDrag();
        if (!m_value[row.index()].tick(*device()))
            continue;
        // In the dance set one set value per tick; the rest wait.
        if (dance && row.setField()) {
            device()->tickDemand().raise();
            return;
        }
    }
}

FormCinemaVol::ProgramSet FormCinemaVol::setInForce() const
{
    return ProgramImageLayout::setNamedBy(m_setup[SetupIndex::DanceFlag]);
}

// An edit still waiting for its tick belongs to the set it was made in: send
// it and write it there before the other set is loaded over it. The mode
// strip tells the unit about the new set only on its own next tick.
void FormCinemaVol::settlePendingSetValues()
{
    for (const PageRow &row : kRows)
        if (row.setField())
            m_value[row.index()].flush(*device());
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
        m_value[CompressorThreshold].editAgain(step, *device());
        m_value[CompressorThreshold].editAgain(step, *device());
        m_controls[CompressorThreshold]->show();
    } else if (handle == 1) {
        m_value[CompressorRatio].editAgain(curve->ratioIndex, *device());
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

void FormCinemaVol::loadSet(ProgramSet set)
{
    const ProgramImage image = device()->liveImage();
    for (const PageRow &row : kRows)
        if (row.setField())
            m_value[row.index()].load(image.value(*row.setField(), set));
}

void FormCinemaVol::changedance()
{
    settlePendingSetValues();
    device()->setupRecord(m_setup.data());
    loadSet(setInForce());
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
        const ProgramImage image = device()->liveImage();
        device()->setupRecord(m_setup.data());
        const ProgramSet set = setInForce();
        for (const PageRow &row : kRows)
            m_value[row.index()].load(image.value(*row.keptIn(set)));
        showValues();
        break;
    }
    default:
        break;
    }
}
