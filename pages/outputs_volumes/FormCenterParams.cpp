/*
 * Edits the centre channel's four levels and its delay, and keeps the levels apart for the sing
 * and dance program sets. A table of rows ties each value to its controls, device command and
 * place in the program image. Edits wait in m_values until a tick or a set change passes them to
 * send(), which also writes levels into the live image. m_madeIn remembers the set each edit
 * belongs to, and m_setup is the setup copy from which the current set is read. Lock covers are
 * worked out separately from a fresh setup record.
 */
#include "FormCenterParams.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageValueSteps.h"
#include "ProgramImage.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include "ui_FormCenterParams.h"
#include "TickDemand.h"

#include <QLocale>

#include <algorithm>

using Scale = EditedControls::Scale;
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;

namespace {
// A level of 61 reads 61 * 0.5 - 30.5 = 0.0 dB.
constexpr Scale kLevel{0.5, 30.5, false};
constexpr Scale kDelay{0.1, 0.0, true};
constexpr int kLevelTop = 61;
constexpr int kDelayTop = 100;
constexpr std::uint8_t kStartLevel = 41; // -10.0 dB

using U = Ui::FormCenterParams;
using V = FormCenterParams;

// A level of the centre: a byte per set, shown in dB.
constexpr PageRow level(V::Value value, int id, SetField field)
{
    // Levels are kept under a SetField, one byte for each set, while the delay row uses a plain
    // Field. Code below tests setField() to tell the two kinds apart.
    return PageRow(value)
        .sends(&IDEVICE::sendCenterParam, id)
        .range(kLevelTop)
        .startsAt(kStartLevel)
        .scaled(kLevel)
        .kept(field);
}

// One row per value, in the order the tick sends them.
constexpr PageRow kRows[] = {
    level(V::Music, 3, SetField::CentreMusicVolume)
        .slider(formPart<&U::sldr_music>)
        .box(formPart<&U::spinBox_music>),
    level(V::Direct, 1, SetField::CentreDirectVolume)
        .slider(formPart<&U::sldr_direct>)
        .box(formPart<&U::spinBox_direct>),
    level(V::Effect, 2, SetField::CentreEffectVolume)
        .slider(formPart<&U::sldr_effect>)
        .box(formPart<&U::spinBox_effect>),
    level(V::Output, 0, SetField::CentreVolume)
        .limitedBy(SetupLimit::CentreMax)
        .slider(formPart<&U::sldr_output>)
        .box(formPart<&U::spinBox_output>),
    PageRow(V::Delay)
        .sends(&IDEVICE::sendCenterParam, 4)
        .range(kDelayTop)
        .scaled(kDelay)
        .kept(Field::CentreDelay)
        .slider(formPart<&U::sldr_music_delay>)
        .box(formPart<&U::spinBox_music_delay>),
};
// The row index addresses m_values, m_controls and m_madeIn, so a missing or doubled index would
// leave one value unbound or bind another twice.
static_assert(PageRow::eachIndexOnce(kRows, V::ValueCount));
} // namespace

FormCenterParams::FormCenterParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::FormCenterParams>())
{
    m_ui->setupUi(this);
    // The C locale keeps the decimal point a dot whatever the system's language settings.
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    hide(); // the device panel shows it with its channel page
    m_madeIn.fill(ProgramSet::Sing);
    for (const PageRow &row : kRows) {
        const int v = row.index();
        // Capturing the row by reference is sound because kRows has static storage and outlives
        // the page.
        m_values[v] = row.editedValue([this, &row](int value) { return send(row, value); });
        // The set is noted at the moment of the edit, because the value may go out later, after
        // the current set has changed.
        m_controls[v] = &row.bind(m_values[v], m_ui.get(), *device(), this)->onEdited([this, v](int) {
            m_madeIn[v] = currentSet();
        });
    }
    // The level covers start open and are set from the locks by the first applyCovers call.
    PageValueSteps::setCovered(m_ui->THR_param, {m_ui->sldr_direct, m_ui->spinBox_direct, m_ui->sldr_effect,
                                               m_ui->spinBox_effect, m_ui->sldr_music, m_ui->spinBox_music}, false);
    PageValueSteps::setCovered(m_ui->THR_vol, {m_ui->sldr_output, m_ui->spinBox_output}, false);
    // The delay cover stays until the first tick has read the locks.
    PageValueSteps::setCovered(m_ui->THR_param_2, {m_ui->sldr_music_delay, m_ui->spinBox_music_delay}, true);
}

FormCenterParams::~FormCenterParams()
{
}

FormCenterParams::ProgramSet FormCenterParams::currentSet() const
{
    // This reads the stored m_setup, which changes when a program image is loaded or in
    // changedance(). A new dance flag on the device therefore has no effect here until one of
    // those runs.
    return ProgramImageLayout::setNamedBy(m_setup.at(SetupIndex::DanceFlag));
}

void FormCenterParams::showValues()
{
    for (EditedControls *controls : m_controls)
        controls->show();
}

void FormCenterParams::on_THR_param_destroyed() {}
void FormCenterParams::on_THR_vol_destroyed() {}

void FormCenterParams::applyCovers(bool withParam2)
{
    // A local record is used so that refreshing the covers leaves m_setup alone. Writing to
    // m_setup here would switch currentSet() before changedance() has flushed the pending edits
    // and loaded the other set's levels.
    unsigned char setup[SetupIndex::PageCount] = {};
    device()->setupRecord(setup);
    const LockFlags flags = LockFlags::current(*device());
    const int mode = setup[SetupIndex::OperationMode];
    PageValueSteps::setCovered(m_ui->THR_vol, {m_ui->sldr_output, m_ui->spinBox_output},
                               flags.coverShown(LockGroup::CentreVolume, true, mode));
    PageValueSteps::setCovered(m_ui->THR_param, {m_ui->sldr_direct, m_ui->spinBox_direct, m_ui->sldr_effect,
                                               m_ui->spinBox_effect, m_ui->sldr_music, m_ui->spinBox_music},
                               flags.coverShown(LockGroup::CentreParameters, true, mode));
    // The delay cover depends on the lock alone, while the two covers above also take the
    // operation mode into account. A Connected refresh passes false and leaves the delay cover as
    // it is.
    if (withParam2)
        PageValueSteps::setCovered(m_ui->THR_param_2, {m_ui->sldr_music_delay, m_ui->spinBox_music_delay},
                                   flags.isLocked(LockGroup::CentreParameters));
}

void FormCenterParams::loadLevels()
{
    const ProgramSet set = currentSet();
    for (const PageRow &row : kRows) {
        // The delay has no byte per set, so a set change does not reload it.
        if (!row.setField())
            continue;
        m_values[row.index()].load(device()->liveImage().value(*row.setField(), set));
        // Value and set are updated together, so that a later send writes to the set the value was
        // read from.
        m_madeIn[row.index()] = set;
    }
}

void FormCenterParams::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyCovers(false);
        break;
    case RefreshCode::ProgramImageLoaded:
        // The setup copy must be renewed first, because currentSet() below reads the dance flag
        // from it.
        device()->setupRecord(m_setup.data());
        for (const PageRow &row : kRows) {
            // All five values are loaded as for the sing set, which also covers the delay. If the
            // dance set is current, loadLevels() then replaces the four levels, and the controls
            // are shown once at the end.
            m_values[row.index()].load(device()->liveImage().value(*row.keptIn(ProgramSet::Sing)));
            m_madeIn[row.index()] = ProgramSet::Sing;
        }
        if (currentSet() == ProgramSet::Dance)
            loadLevels();
        showValues();
        break;
    case RefreshCode::SetupValueChanged:
        // Just the output level has a limit in kRows, so a change of CentreMax moves that
        // control's maximum and no other.
        for (const PageRow &row : kRows)
            if (row.limit() != PageRow::NoLimit && row.limit() == arg2)
                m_controls[row.index()]->setMaximum(arg1);
        break;
    default:
        break;
    }
}

void FormCenterParams::changedance()
{
    // Edits not yet sent belong to the set they were made in: they go out
    // and into that set's image bytes before the other set is loaded.
    for (const PageRow &row : kRows)
        if (row.setField())
            m_values[row.index()].flush(*device());
    // This comes before loadLevels(), which takes the new set from m_setup. The flush has to be
    // over by then, since loading replaces both the pending values and their sets.
    device()->setupRecord(m_setup.data());
    loadLevels();
    for (const PageRow &row : kRows)
        if (row.setField())
            m_controls[row.index()]->show();
}

bool FormCenterParams::send(const PageRow &row, int v)
{
    // The row holds a pointer to an IDEVICE member function, called here with the row's id and the
    // value. A nonzero return is reported to the edited value as queued.
    const bool queued = (device()->*row.sender())(row.id(), v) != 0;
    // The set comes from m_madeIn and not from currentSet(): a level edited in the sing set and
    // flushed during the change to dance still lands in the sing byte.
    if (row.setField())
        device()->liveImage().setValue(*row.setField(), m_madeIn[row.index()], v);
    return queued;
}

void FormCenterParams::showState()
{
    applyCovers(true);
}

void FormCenterParams::onTimeOut()
{
    m_view.tick();
    for (const PageRow &row : kRows) {
        // A false result moves on to the next row, so idle values do not use up the dance set's
        // single send.
        if (!m_values[row.index()].tick(*device()))
            continue;
        // In the dance set one level goes out per tick; the rest wait.
        if (row.setField() && m_madeIn[row.index()] == ProgramSet::Dance) {
            // Row order decides who goes first: with music and effect both edited in the dance
            // set, music goes out on this tick and effect on the next. In the sing set both may go
            // in one tick. The delay is the last row, so it waits behind any dance level. The tick
            // demand is raised before leaving because later rows may still have something to send.
            device()->tickDemand().raise();
            return;
        }
    }
}

void FormCenterParams::TimeOutSlot()
{
    onTimeOut();
}
