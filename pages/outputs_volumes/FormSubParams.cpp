#include "FormSubParams.h"

#include "CHALDENQ.h"
#include "ChannelIndex.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "PageValueSteps.h"
#include "ParameterImage.h"
#include "RefreshCode.h"
#include "StatusRecord.h"

#include "ui_FormSubParams.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

using PageValueSteps::StepScale;
using ProgramImageLayout::Field;
using ProgramImageLayout::SetField;

namespace {
IDEVICE *device()
{
    return appObject->device;
}

constexpr int kChannel = ChannelIndex::Sub;
constexpr StepScale kSubLevel{0.5, 20.5, false, 61};
constexpr StepScale kFeedLevel{0.5, 30.5, false, 61};
constexpr StepScale kDelay{0.1, 0.0, true, 50};
constexpr StepScale kThreshold{0.5, 20.0, false, 72};
constexpr int kRatioTop = 6;

constexpr std::uint8_t kStartValues[FormSubParams::ValueCount] = {41, 41, 41, 0, 0, 0, 40, 0, 41, 41, 0, 1};

const char *const kButtonUp = "image: url(:/vexa/VEXA/sub_pop.png);";
const char *const kButtonDown = "image: url(:/vexa/VEXA/sub_down.png);";

struct PageText
{
    const char *objectName;
    const char *chinese;
    const char *english;
};

const PageText kTexts[] = {
    {"cthr", "阀值", "Threshold"},       {"crat", "比例", "Ratio"},      {"groupBox_comp", "压缩", "Compressor"},
    {"groupBox_phase", "相位", "Phase"}, {"label_delay", "延时", "Delay"}, {"btn_comp_on", "开", "ON"},
    {"btn_comp_off", "关", "OFF"},
};

void setWidgetText(QWidget *w, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
}
} // namespace

// A value edited with a slider and a dB (or ms) box.
struct FormSubParams::LevelRow
{
    Value value;
    QSlider *Ui::FormSubParams::*slider;
    QDoubleSpinBox *Ui::FormSubParams::*spinBox;
    StepScale scale;
};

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

// How a pending value reaches the unit, in the order the tick sends them.
struct FormSubParams::SendStep
{
    enum Kind : std::uint8_t { SetupByte, SetupSelection, CompOn, CompThreshold, CompRatio, SubParam };
    Value value;
    Kind kind;
    int arg;              // setup index or parameter id
    int which;            // refresh 226 code raised after a setup byte, or -1
    // Where the value lives in the program image: not at all, in one byte
    // (read when a program is loaded), or in a byte per set (also read on a
    // sing/dance change, and written back into the set in force).
    enum Image : std::uint8_t { NotInImage, OneByte, PerSet } image;
    Field field;          // one byte
    SetField setField;    // a byte per set
};

const std::vector<FormSubParams::SendStep> &FormSubParams::sendOrder()
{
    static const std::vector<SendStep> order = {
        {SingVolume, SendStep::SetupByte, SetupIndex::SingVolume, SetupLimit::SubSingVolume, SendStep::NotInImage,
         {}, {}},
        {DanceVolume, SendStep::SetupByte, SetupIndex::DanceVolume, SetupLimit::SubDanceVolume,
         SendStep::NotInImage, {}, {}},
        {SubMode, SendStep::SetupByte, SetupIndex::OperationMode, SetupLimit::SubMode, SendStep::NotInImage, {}, {}},
        {Selection, SendStep::SetupSelection, 0, -1, SendStep::NotInImage, {}, {}},
        {CompressorOn, SendStep::CompOn, 0, -1, SendStep::OneByte, Field::SubCompressor, {}},
        {CompressorThreshold, SendStep::CompThreshold, 0, -1, SendStep::OneByte, Field::SubCompressorThreshold, {}},
        {CompressorRatio, SendStep::CompRatio, 0, -1, SendStep::OneByte, Field::SubCompressorRatio, {}},
        {Delay, SendStep::SubParam, 4, -1, SendStep::OneByte, Field::SubMusicDelay, {}},
        {Phase, SendStep::SubParam, 1, -1, SendStep::PerSet, {}, SetField::SubPhase},
        {Direct, SendStep::SubParam, 2, -1, SendStep::PerSet, {}, SetField::SubDirectVolume},
        {Music, SendStep::SubParam, 3, -1, SendStep::PerSet, {}, SetField::SubMusicVolume},
        {Output, SendStep::SubParam, 0, -1, SendStep::PerSet, {}, SetField::SubVolume},
    };
    return order;
}

FormSubParams::FormSubParams(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormSubParams)
{
    ui->setupUi(this);
    for (QDoubleSpinBox *box : findChildren<QDoubleSpinBox *>())
        box->setLocale(QLocale::c());
    CompressorCur *curve = ui->Compwidget;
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
    device()->addDispWidget(this);
    connect(this, &FormSubParams::notifyRefresh, this, &FormSubParams::onRefresh);
    connect(this, &FormSubParams::notifyTimeOut, this, &FormSubParams::onTimeOut);
    showValues();
    PageValueSteps::setCovered(ui->THR_param, {ui->sldr_directgain, ui->spinBox_direct_gain, ui->sldr_musicgain,
                                               ui->spinBox_music_gain, ui->groupBox_sub_phase12}, false);
    PageValueSteps::setCovered(ui->THR_vol, {ui->sldr_outputgain, ui->spinBox_outputgain}, false);
    // The delay and compressor cover stays until the first tick has read the locks.
    PageValueSteps::setCovered(ui->THR_param_2, {ui->sldr_delay, ui->spinBox_delay, ui->groupBox_comp}, true);
    ui->pushButton_sing->setChecked(true);
    ui->pushButton_dance->setChecked(false);
}

FormSubParams::~FormSubParams()
{
    device()->removeDispWidget(this);
    delete ui;
}

void FormSubParams::dispRefresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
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
    (ui->*r->slider)->setValue(m_values[v]);
    (ui->*r->spinBox)->setValue(r->scale.shown(m_values[v]));
}

void FormSubParams::showCurve()
{
    CompressorCur *curve = ui->Compwidget;
    curve->threshold = float(kThreshold.shown(m_values[CompressorThreshold]));
    curve->update();
    curve->ratioIndex = std::uint8_t(std::min<int>(m_values[CompressorRatio], kRatioTop));
    curve->update();
}

void FormSubParams::showRatio()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    ui->slider_comp_ratio->setValue(m_values[CompressorRatio]);
    ui->spinbox_comp_ratio->setCurrentIndex(std::min<int>(m_values[CompressorRatio], kRatioTop));
}

void FormSubParams::showPhase()
{
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    const bool inverted = m_values[Phase] != 0;
    ui->btn_phase_0->setChecked(!inverted);
    ui->btn_phase_180->setChecked(inverted);
}

void FormSubParams::showValues()
{
    showCurve();
    showRow(CompressorThreshold);
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ui->btn_comp_on->setChecked(m_values[CompressorOn] != 0);
        ui->btn_comp_off->setChecked(m_values[CompressorOn] == 0);
    }
    showRatio();
    showPhase();
    showRow(Delay);
    showRow(Output);
    showRow(Direct);
    showRow(Music);
}

// --- edits --------------------------------------------------------------------

void FormSubParams::sliderMoved(Value v, int value)
{
    const LevelRow *r = row(v);
    if (m_settingControls || !(ui->*r->slider)->hasFocus())
        return;
    m_values[v] = std::uint8_t(std::clamp(value, 0, r->scale.top));
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        (ui->*r->spinBox)->setValue(r->scale.shown(m_values[v]));
    }
    if (v == CompressorThreshold)
        showCurve();
    raise(v);
}

void FormSubParams::spinBoxChanged(Value v, double value)
{
    const LevelRow *r = row(v);
    QDoubleSpinBox *box = ui->*r->spinBox;
    if (m_settingControls || !box->hasFocus())
        return;
    m_values[v] = std::uint8_t(r->scale.stepOf(value));
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    (ui->*r->slider)->setValue(m_values[v]);
    // Back to the stepped value; only when it differs, since setting the box
    // rewrites the text under the user's cursor.
    const double stepped = r->scale.shown(m_values[v]);
    if (box->value() != stepped)
        box->setValue(stepped);
    if (v == CompressorThreshold)
        showCurve();
    raise(v);
}

void FormSubParams::setupSpinBoxChanged(Value v, double value)
{
    QDoubleSpinBox *box = v == SingVolume ? ui->spinbox_sub_sing : ui->spinbox_sub_dance;
    if (m_settingControls || !box->hasFocus())
        return;
    m_values[v] = std::uint8_t(kSubLevel.stepOf(value));
    raise(v);
}

void FormSubParams::on_sldr_outputgain_valueChanged(int value) { sliderMoved(Output, value); }
void FormSubParams::on_spinBox_outputgain_valueChanged(double value) { spinBoxChanged(Output, value); }
void FormSubParams::on_sldr_directgain_valueChanged(int value) { sliderMoved(Direct, value); }
void FormSubParams::on_spinBox_direct_gain_valueChanged(double value) { spinBoxChanged(Direct, value); }
void FormSubParams::on_sldr_musicgain_valueChanged(int value) { sliderMoved(Music, value); }
void FormSubParams::on_spinBox_music_gain_valueChanged(double value) { spinBoxChanged(Music, value); }
void FormSubParams::on_sldr_delay_valueChanged(int value) { sliderMoved(Delay, value); }
void FormSubParams::on_spinBox_delay_valueChanged(double value) { spinBoxChanged(Delay, value); }
void FormSubParams::on_slider_comp_threshold_valueChanged(int value) { sliderMoved(CompressorThreshold, value); }
void FormSubParams::on_spinbox_comp_threshold_valueChanged(double value)
{
    spinBoxChanged(CompressorThreshold, value);
}
void FormSubParams::on_spinbox_sub_sing_valueChanged(double value) { setupSpinBoxChanged(SingVolume, value); }
void FormSubParams::on_spinbox_sub_dance_valueChanged(double value) { setupSpinBoxChanged(DanceVolume, value); }

void FormSubParams::on_btn_phase_0_clicked(bool)
{
    m_values[Phase] = ui->btn_phase_0->isChecked() ? 0 : 1;
    ui->btn_phase_180->setChecked(!ui->btn_phase_0->isChecked());
    raise(Phase);
}

void FormSubParams::on_btn_phase_180_clicked(bool)
{
    m_values[Phase] = ui->btn_phase_180->isChecked() ? 1 : 0;
    ui->btn_phase_0->setChecked(!ui->btn_phase_180->isChecked());
    raise(Phase);
}

void FormSubParams::on_btn_comp_on_clicked(bool)
{
    m_values[CompressorOn] = ui->btn_comp_on->isChecked() ? 1 : 0;
    raise(CompressorOn);
}

void FormSubParams::on_btn_comp_off_clicked(bool)
{
    m_values[CompressorOn] = ui->btn_comp_on->isChecked() ? 1 : 0;
    raise(CompressorOn);
}

void FormSubParams::on_slider_comp_ratio_valueChanged(int value)
{
    if (m_settingControls || !ui->slider_comp_ratio->hasFocus())
        return;
    m_values[CompressorRatio] = std::uint8_t(std::clamp(value, 0, kRatioTop));
    showRatio();
    showCurve();
    raise(CompressorRatio);
}

void FormSubParams::on_spinbox_comp_ratio_currentIndexChanged(int index)
{
    if (m_settingControls || !ui->spinbox_comp_ratio->hasFocus() || index < 0)
        return;
    m_values[CompressorRatio] = std::uint8_t(std::min(index, kRatioTop));
    showRatio();
    showCurve();
    raise(CompressorRatio);
}

void FormSubParams::on_comboBox_sub_mode_currentIndexChanged(int index)
{
    if (m_settingControls || !ui->comboBox_sub_mode->hasFocus() || index < 0)
        return;
    m_values[SubMode] = std::uint8_t(std::min(index, 1));
    raise(SubMode);
    m_values[Selection] = 1; // a mode change starts from dance, sent only with the next selection
}

void FormSubParams::on_pushButton_sing_clicked()
{
    m_values[Selection] = 0;
    raise(Selection);
}

void FormSubParams::on_pushButton_dance_clicked()
{
    m_values[Selection] = 1;
    raise(Selection);
}

void FormSubParams::on_THR_vol_destroyed() {}

void FormSubParams::onTimeOut() {}

// --- refreshes ----------------------------------------------------------------

void FormSubParams::applyCovers(bool withParam2)
{
    unsigned char status[StatusRecord::Size] = {};
    unsigned char setup[SetupIndex::PageCount] = {};
    device()->statusRecord(status);
    device()->setupRecord(setup);
    const LockFlags flags = LockFlags::fromRecord(status);
    const int mode = setup[SetupIndex::OperationMode];
    const bool levels = flags.coverShown(LockGroup::SubParameters, true, mode);
    PageValueSteps::setCovered(ui->THR_vol, {ui->sldr_outputgain, ui->spinBox_outputgain}, levels);
    PageValueSteps::setCovered(ui->THR_param, {ui->sldr_directgain, ui->spinBox_direct_gain, ui->sldr_musicgain,
                                               ui->spinBox_music_gain, ui->groupBox_sub_phase12}, levels);
    if (withParam2)
        PageValueSteps::setCovered(ui->THR_param_2, {ui->sldr_delay, ui->spinBox_delay, ui->groupBox_comp},
                                   flags.isLocked(LockGroup::SubParameters));
}

void FormSubParams::loadSetLevels(ProgramSet set)
{
    for (const SendStep &step : sendOrder()) {
        if (step.image != SendStep::PerSet)
            continue;
        m_values[step.value] = std::uint8_t(parameterImage.value(step.setField, set));
        m_madeIn[step.value] = mirrorSet();
    }
}

void FormSubParams::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyCovers(false);
        break;
    case RefreshCode::SetupBlockRead: {
        device()->setupRecord(m_setup.data());
        const int top = std::min(61, m_setup.at(SetupIndex::SubMax));
        for (int index : {int(SetupIndex::SingVolume), int(SetupIndex::DanceVolume)})
            m_setup.set(index, std::min(m_setup.at(index), top));
        m_setup.set(SetupIndex::OperationMode, std::min(m_setup.at(SetupIndex::OperationMode), 1));
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        ui->spinbox_sub_sing->setValue(kSubLevel.shown(m_setup.at(SetupIndex::SingVolume)));
        ui->spinbox_sub_dance->setValue(kSubLevel.shown(m_setup.at(SetupIndex::DanceVolume)));
        ui->comboBox_sub_mode->setCurrentIndex(m_setup.at(SetupIndex::OperationMode));
        m_values[SingVolume] = std::uint8_t(m_setup.at(SetupIndex::SingVolume));
        m_values[DanceVolume] = std::uint8_t(m_setup.at(SetupIndex::DanceVolume));
        break;
    }
    case RefreshCode::ProgramImageLoaded: {
        device()->setupRecord(m_setup.data());
        for (const SendStep &step : sendOrder()) {
            if (step.image == SendStep::OneByte) {
                m_values[step.value] = std::uint8_t(parameterImage.value(step.field));
                m_madeIn[step.value] = mirrorSet();
            }
        }
        loadSetLevels(loadSet());
        showValues();
        break;
    }
    case RefreshCode::SetupValueChanged: {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        switch (arg2) {
        case SetupLimit::SubMax:
            ui->sldr_outputgain->setMaximum(arg1);
            for (QDoubleSpinBox *box : {ui->spinBox_outputgain, ui->spinbox_sub_dance, ui->spinbox_sub_sing})
                box->setMaximum(kSubLevel.shown(arg1));
            break;
        case SetupLimit::FileSingVolume:
            m_values[SingVolume] = std::uint8_t(arg1);
            ui->spinbox_sub_sing->setValue(kSubLevel.shown(arg1));
            break;
        case SetupLimit::FileDanceVolume:
            m_values[DanceVolume] = std::uint8_t(arg1);
            ui->spinbox_sub_dance->setValue(kSubLevel.shown(arg1));
            break;
        case SetupLimit::FileOperationMode:
            m_values[SubMode] = std::uint8_t(std::clamp(arg1, 0, 1));
            ui->comboBox_sub_mode->setCurrentIndex(m_values[SubMode]);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void FormSubParams::flushSetLevels()
{
    // Edits not yet sent belong to the set they were made in: they go out
    // and into that set's image bytes before the other set is loaded.
    for (const SendStep &step : sendOrder()) {
        if (step.image != SendStep::PerSet || !m_counts[step.value])
            continue;
        m_counts[step.value] = 0;
        send(step);
    }
}

void FormSubParams::changedance()
{
    flushSetLevels();
    device()->setupRecord(m_setup.data());
    loadSetLevels(loadSet());
    showPhase();
    showRow(Output);
    showRow(Direct);
    showRow(Music);
}

// --- the tick -------------------------------------------------------------------

void FormSubParams::applySingDanceButtons()
{
    // Restyling repolishes the button: only when the picture changes.
    auto picture = [](QWidget *w, const char *sheet) {
        const QString text = QString::fromLatin1(sheet);
        if (w->styleSheet() != text)
            w->setStyleSheet(text);
    };
    QPushButton *sing = ui->pushButton_sing;
    QPushButton *dance = ui->pushButton_dance;
    if (ui->comboBox_sub_mode->currentIndex() == 0) {
        picture(sing, kButtonUp);
        picture(dance, kButtonUp);
        sing->setEnabled(false);
        dance->setEnabled(false);
        return;
    }
    sing->setEnabled(true);
    dance->setEnabled(true);
    const bool danceOn = m_values[Selection] == 1;
    picture(dance, danceOn ? kButtonDown : kButtonUp);
    picture(sing, danceOn ? kButtonUp : kButtonDown);
    dance->setChecked(danceOn);
    sing->setChecked(!danceOn);
    if (!sing->isDown() && !dance->isDown())
        dance->setChecked(true);
}

void FormSubParams::updateTexts()
{
    ui->label_title->setText(QStringLiteral("超低音"));
    const bool chinese = m_language != 0;
    for (const PageText &t : kTexts)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(t.objectName)))
            setWidgetText(w, QString::fromUtf8(chinese ? t.chinese : t.english));
}

void FormSubParams::takeCurveDrag()
{
    CompressorCur *curve = ui->Compwidget;
    const int moved = curve->lastMovedHandle;
    if (moved < 0)
        return;
    curve->lastMovedHandle = -1;
    if (moved == 0) {
        m_values[CompressorThreshold] = std::uint8_t(std::clamp(
            int(std::floor((double(curve->threshold) - double(curve->lowerLimit)) * 2.0)), 0, kThreshold.top));
        showRow(CompressorThreshold);
        raise(CompressorThreshold);
    } else if (moved == 1) {
        m_values[CompressorRatio] = std::uint8_t(std::min<int>(curve->ratioIndex, kRatioTop));
        showRatio();
        raise(CompressorRatio);
    }
}

bool FormSubParams::send(const SendStep &step)
{
    const int v = m_values[step.value];
    switch (step.kind) {
    case SendStep::SetupByte:
        device()->setSetupByte(step.arg, v);
        device()->broadcastRefresh(RefreshCode::SetupValueChanged, v, step.which);
        break;
    case SendStep::SetupSelection:
        if (v == 0)
            device()->setSetupByte(SetupIndex::SingVolume, m_values[SingVolume]);
        else if (v == 1)
            device()->setSetupByte(SetupIndex::DanceVolume, m_values[DanceVolume]);
        break;
    case SendStep::CompOn:
        device()->sendCompressorOn(kChannel, v);
        break;
    case SendStep::CompThreshold:
        device()->sendCompressorThreshold(kChannel, v);
        break;
    case SendStep::CompRatio:
        device()->sendCompressorRatio(kChannel, v);
        break;
    case SendStep::SubParam:
        device()->sendSubParam(step.arg, v);
        break;
    }
    if (step.image != SendStep::PerSet)
        return true;
    const ProgramSet set = m_madeIn[step.value];
    parameterImage.setValue(step.setField, set, v);
    // In the dance set one mirrored value goes out per tick; the rest wait.
    return set != ProgramSet::Dance;
}

void FormSubParams::dispTimeOut()
{
    applyCovers(true);
    applySingDanceButtons();
    const unsigned char language = device()->language();
    if (language != m_language) {
        m_language = language;
        updateTexts();
    }

    for (const SendStep &step : sendOrder()) {
        if (step.value == CompressorThreshold)
            takeCurveDrag(); // a drag is sent on the tick that notices it
        if (PageValueSteps::takeDue(m_counts[step.value]) && !send(step))
            return;
    }
}
