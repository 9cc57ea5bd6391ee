#include "FormCenterParams.h"

#include "IDEVICE.h"
#include "LockFlags.h"
#include "DueEdit.h"
#include "PageValueSteps.h"
#include "ParameterImage.h"
#include "RefreshCode.h"

#include "ui_FormCenterParams.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

using PageValueSteps::StepScale;
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;

namespace {
constexpr StepScale kLevel{0.5, 30.5, false, 61};
constexpr StepScale kDelay{0.1, 0.0, true, 100};
constexpr std::uint8_t kStartLevel = 41; // -10.0 dB
} // namespace

// A value, its controls, its parameter id and its image bytes.
struct FormCenterParams::Row
{
    Value value;
    QSlider *Ui::FormCenterParams::*slider;
    QDoubleSpinBox *Ui::FormCenterParams::*spinBox;
    StepScale scale;
    int id;
    bool paired;        // a level with a sing and a dance byte
    SetField setField;  // when paired
    Field field;        // the sing byte, or the one byte of an unpaired value
};

const std::vector<FormCenterParams::Row> &FormCenterParams::rows()
{
    using U = Ui::FormCenterParams;
    static const std::vector<Row> table = {
        {Music, &U::sldr_music, &U::spinBox_music, kLevel, 3, true, SetField::CentreMusicVolume,
         Field::CentreMusicVolumeSing},
        {Direct, &U::sldr_direct, &U::spinBox_direct, kLevel, 1, true, SetField::CentreDirectVolume,
         Field::CentreDirectVolumeSing},
        {Effect, &U::sldr_effect, &U::spinBox_effect, kLevel, 2, true, SetField::CentreEffectVolume,
         Field::CentreEffectVolumeSing},
        {Output, &U::sldr_output, &U::spinBox_output, kLevel, 0, true, SetField::CentreVolume,
         Field::CentreVolumeSing},
        {Delay, &U::sldr_music_delay, &U::spinBox_music_delay, kDelay, 4, false, {}, Field::CentreDelay},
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
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::FormCenterParams>())
{
    m_ui->setupUi(this);
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    hide(); // the device panel shows it with its channel page
    m_values = {kStartLevel, kStartLevel, kStartLevel, kStartLevel, 0};
    m_counts.fill(0);
    m_madeIn.fill(ProgramSet::Sing);
    showValues();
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

void FormCenterParams::showRow(Value v)
{
    const Row &r = row(v);
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    ((*m_ui).*r.slider)->setValue(m_values[v]);
    ((*m_ui).*r.spinBox)->setValue(r.scale.shown(m_values[v]));
}

void FormCenterParams::showValues()
{
    for (const Row &r : rows())
        showRow(r.value);
}

void FormCenterParams::sliderMoved(Value v, int value)
{
    const Row &r = row(v);
    if (m_settingControls || !((*m_ui).*r.slider)->hasFocus())
        return;
    m_values[v] = std::uint8_t(std::clamp(value, 0, r.scale.top));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*r.spinBox)->setValue(r.scale.shown(m_values[v]));
    }
    ++m_counts[v];
    m_madeIn[v] = currentSet();
}

void FormCenterParams::spinBoxChanged(Value v, double value)
{
    const Row &r = row(v);
    if (m_settingControls || !((*m_ui).*r.spinBox)->hasFocus())
        return;
    // The box keeps what was typed; the slider shows the step that is sent.
    m_values[v] = std::uint8_t(r.scale.stepOf(value));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ((*m_ui).*r.slider)->setValue(m_values[v]);
    }
    ++m_counts[v];
    m_madeIn[v] = currentSet();
}

void FormCenterParams::on_sldr_output_valueChanged(int value) { sliderMoved(Output, value); }
void FormCenterParams::on_sldr_direct_valueChanged(int value) { sliderMoved(Direct, value); }
void FormCenterParams::on_sldr_effect_valueChanged(int value) { sliderMoved(Effect, value); }
void FormCenterParams::on_sldr_music_valueChanged(int value) { sliderMoved(Music, value); }
void FormCenterParams::on_sldr_music_delay_valueChanged(int value) { sliderMoved(Delay, value); }
void FormCenterParams::on_spinBox_output_valueChanged(double value) { spinBoxChanged(Output, value); }
void FormCenterParams::on_spinBox_direct_valueChanged(double value) { spinBoxChanged(Direct, value); }
void FormCenterParams::on_spinBox_effect_valueChanged(double value) { spinBoxChanged(Effect, value); }
void FormCenterParams::on_spinBox_music_valueChanged(double value) { spinBoxChanged(Music, value); }
void FormCenterParams::on_spinBox_music_delay_valueChanged(double value) { spinBoxChanged(Delay, value); }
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
        m_values[r.value] = std::uint8_t(parameterImage.value(r.setField, set));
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
            m_values[r.value] = std::uint8_t(parameterImage.value(r.field));
            m_madeIn[r.value] = ProgramSet::Sing;
        }
        if (currentSet() == ProgramSet::Dance)
            loadLevels();
        showValues();
        break;
    case RefreshCode::SetupValueChanged:
        if (arg2 == SetupLimit::CentreMax) {
            const QScopedValueRollback<bool> guard(m_settingControls, true);
            m_ui->spinBox_output->setMaximum(kLevel.shown(arg1));
            m_ui->sldr_output->setMaximum(arg1);
        }
        break;
    default:
        break;
    }
}

void FormCenterParams::changedance()
{
    // Edits not yet sent belong to the set they were made in: they go out
    // and into that set's image bytes before the other set is loaded.
    for (const Row &r : rows()) {
        if (r.paired && m_counts[r.value]) {
            m_counts[r.value] = 0;
            send(r);
        }
    }
    device()->setupRecord(m_setup.data());
    loadLevels();
    for (const Row &r : rows())
        if (r.paired)
            showRow(r.value);
}

bool FormCenterParams::send(const Row &r)
{
    const int v = m_values[r.value];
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
        if (!DueEdit::send(m_counts[r.value], *device(), [&] { return send(r); }))
            continue;
        // In the dance set one level goes out per tick; the rest wait.
        if (r.paired && m_madeIn[r.value] == ProgramSet::Dance)
            return;
    }
}

void FormCenterParams::TimeOutSlot()
{
    onTimeOut();
}
