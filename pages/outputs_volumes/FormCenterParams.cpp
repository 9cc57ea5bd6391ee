#include "FormCenterParams.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageValueSteps.h"
#include "ParameterImage.h"
#include "RefreshCode.h"
#include "ShownDevice.h"

#include "ui_FormCenterParams.h"
#include "TickDemand.h"

#include <QLocale>

#include <algorithm>

using Scale = EditedControls::Scale;
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;

namespace {
constexpr Scale kLevel{0.5, 30.5, false};
constexpr Scale kDelay{0.1, 0.0, true};
constexpr int kLevelTop = 61;
constexpr int kDelayTop = 100;
constexpr std::uint8_t kStartLevel = 41; // -10.0 dB
} // namespace

// A value, its controls, its parameter id and its image bytes.
struct FormCenterParams::Row
{
    Value value;
    QSlider *Ui::FormCenterParams::*slider;
    QDoubleSpinBox *Ui::FormCenterParams::*spinBox;
    Scale scale;
    int top;
    int id;
    bool paired;        // a level with a sing and a dance byte
    SetField setField;  // when paired
    Field field;        // the sing byte, or the one byte of an unpaired value
};

const std::vector<FormCenterParams::Row> &FormCenterParams::rows()
{
    using U = Ui::FormCenterParams;
    static const std::vector<Row> table = {
        {Music, &U::sldr_music, &U::spinBox_music, kLevel, kLevelTop, 3, true, SetField::CentreMusicVolume,
         Field::CentreMusicVolumeSing},
        {Direct, &U::sldr_direct, &U::spinBox_direct, kLevel, kLevelTop, 1, true, SetField::CentreDirectVolume,
         Field::CentreDirectVolumeSing},
        {Effect, &U::sldr_effect, &U::spinBox_effect, kLevel, kLevelTop, 2, true, SetField::CentreEffectVolume,
         Field::CentreEffectVolumeSing},
        {Output, &U::sldr_output, &U::spinBox_output, kLevel, kLevelTop, 0, true, SetField::CentreVolume,
         Field::CentreVolumeSing},
        {Delay, &U::sldr_music_delay, &U::spinBox_music_delay, kDelay, kDelayTop, 4, false, {}, Field::CentreDelay},
    };
    return table;
}

const FormCenterParams::Row &FormCenterParams::row(Value v)
{
    for (const Row &r : rows())
        if (r.value == v)
            return r;
    return rows().front();
}

FormCenterParams::FormCenterParams(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::FormCenterParams>())
{
    m_ui->setupUi(this);
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    hide(); // the device panel shows it with its channel page
    m_madeIn.fill(ProgramSet::Sing);
    for (const Row &r : rows()) {
        m_values[r.value] = EditedValue(0, r.top, [this, &r](int v) { return send(r, v); });
        m_values[r.value].load(r.paired ? kStartLevel : 0);
        m_controls[r.value] = &(new EditedControls(m_values[r.value], *device(), this, r.scale))
                                   ->slider((*m_ui).*r.slider)
                                   .spinBox((*m_ui).*r.spinBox)
                                   .onEdited([this, &r](int) { m_madeIn[r.value] = currentSet(); });
    }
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
    return m_setup.at(SetupIndex::DanceFlag) == 1 ? ProgramSet::Dance : ProgramSet::Sing;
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
    unsigned char setup[SetupIndex::PageCount] = {};
    device()->setupRecord(setup);
    const LockFlags flags = LockFlags::current(*device());
    const int mode = setup[SetupIndex::OperationMode];
    PageValueSteps::setCovered(m_ui->THR_vol, {m_ui->sldr_output, m_ui->spinBox_output},
                               flags.coverShown(LockGroup::CentreVolume, true, mode));
    PageValueSteps::setCovered(m_ui->THR_param, {m_ui->sldr_direct, m_ui->spinBox_direct, m_ui->sldr_effect,
                                               m_ui->spinBox_effect, m_ui->sldr_music, m_ui->spinBox_music},
                               flags.coverShown(LockGroup::CentreParameters, true, mode));
    if (withParam2)
        PageValueSteps::setCovered(m_ui->THR_param_2, {m_ui->sldr_music_delay, m_ui->spinBox_music_delay},
                                   flags.isLocked(LockGroup::CentreParameters));
}

void FormCenterParams::loadLevels()
{
    const ProgramSet set = currentSet();
    for (const Row &r : rows()) {
        if (!r.paired)
            continue;
        m_values[r.value].load(parameterImage.value(r.setField, set));
        m_madeIn[r.value] = set;
    }
}

void FormCenterParams::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyCovers(false);
        break;
    case RefreshCode::ProgramImageLoaded:
        device()->setupRecord(m_setup.data());
        for (const Row &r : rows()) {
            m_values[r.value].load(parameterImage.value(r.field));
            m_madeIn[r.value] = ProgramSet::Sing;
        }
        if (currentSet() == ProgramSet::Dance)
            loadLevels();
        showValues();
        break;
    case RefreshCode::SetupValueChanged:
        if (arg2 == SetupLimit::CentreMax)
            m_controls[Output]->setMaximum(arg1);
        break;
    default:
        break;
    }
}

void FormCenterParams::changedance()
{
    // Edits not yet sent belong to the set they were made in: they go out
    // and into that set's image bytes before the other set is loaded.
    for (const Row &r : rows())
        if (r.paired)
            m_values[r.value].flush(*device());
    device()->setupRecord(m_setup.data());
    loadLevels();
    for (const Row &r : rows())
        if (r.paired)
            m_controls[r.value]->show();
}

bool FormCenterParams::send(const Row &r, int v)
{
    const bool queued = device()->sendCenterParam(r.id, v);
    if (r.paired)
        parameterImage.setValue(r.setField, m_madeIn[r.value], v);
    return queued;
}

void FormCenterParams::showState()
{
    applyCovers(true);
}

void FormCenterParams::onTimeOut()
{
    m_view.tick();
    for (const Row &r : rows()) {
        if (!m_values[r.value].tick(*device()))
            continue;
        // In the dance set one level goes out per tick; the rest wait.
        if (r.paired && m_madeIn[r.value] == ProgramSet::Dance) {
            TickDemand::raise();
            return;
        }
    }
}

void FormCenterParams::TimeOutSlot()
{
    onTimeOut();
}
